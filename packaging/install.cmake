# What `cmake --install` puts where: the two launchers, their man pages, the
# docs and the bash completion. The Debian package (packaging/deb.cmake) is
# made from the same rules.
# share/doc/tavlin, not the project's capitalised name.
set(CMAKE_INSTALL_DOCDIR share/doc/tavlin)
include(GNUInstallDirs)

set(TAVLIN_MAN_DIR ${CMAKE_BINARY_DIR}/man)
set(TAVLIN_PACKAGING ${CMAKE_SOURCE_DIR}/packaging)
find_program(TAVLIN_GZIP gzip REQUIRED)
# The man pages' FILES and COPYRIGHT name the docs where this prefix puts them.
set(TAVLIN_DOC_DIR ${CMAKE_INSTALL_FULL_DOCDIR})

# The man pages get the version at configure time and go in compressed.
foreach(page tavlin tavlin-demo)
  configure_file(${TAVLIN_PACKAGING}/man/${page}.1.in ${TAVLIN_MAN_DIR}/${page}.1 @ONLY)
  add_custom_command(OUTPUT ${TAVLIN_MAN_DIR}/${page}.1.gz
                     COMMAND ${TAVLIN_GZIP} -9nf -k ${TAVLIN_MAN_DIR}/${page}.1
                     DEPENDS ${TAVLIN_MAN_DIR}/${page}.1)
  list(APPEND TAVLIN_MAN_PAGES ${TAVLIN_MAN_DIR}/${page}.1.gz)
endforeach()
# The DEP-5 copyright file; its Source is the project's address when
# project() names one, else where the sources travel with the programs.
if(CMAKE_PROJECT_HOMEPAGE_URL)
  set(TAVLIN_SOURCE ${CMAKE_PROJECT_HOMEPAGE_URL})
else()
  set(TAVLIN_SOURCE "the Tavlin source tree; the DOS package tavlin.zip of version
 ${PROJECT_VERSION} carries it as SOURCE/TAVLIN/SOURCES.ZIP")
endif()
configure_file(${TAVLIN_PACKAGING}/debian/copyright.in ${TAVLIN_MAN_DIR}/copyright @ONLY)
# A Debian native package's changelog, one entry a version of CHANGES.md.
set(TAVLIN_MAINTAINER "Tavlin developers <tavlin@users.noreply.github.com>")
add_custom_command(OUTPUT ${TAVLIN_MAN_DIR}/changelog
                   COMMAND Python3::Interpreter ${TAVLIN_PACKAGING}/debian/make-changelog.py
                           ${CMAKE_SOURCE_DIR}/CHANGES.md ${PROJECT_VERSION} ${TAVLIN_MAINTAINER}
                           ${TAVLIN_MAN_DIR}/changelog
                   DEPENDS ${CMAKE_SOURCE_DIR}/CHANGES.md
                           ${TAVLIN_PACKAGING}/debian/make-changelog.py
                   VERBATIM)
# The docs: the users' README as README, the others compressed (Debian's
# policy asks it of those over 4 KB; all of them keeps the names steady).
# gzip -n: no name or time inside, so two builds give the same bytes.
set(TAVLIN_DOCS terminal-keys cd-player demo font device-differences sound reliability)
set(TAVLIN_DOC_FILES ${TAVLIN_MAN_DIR}/changelog.gz)
foreach(doc ${TAVLIN_DOCS})
  set(source ${CMAKE_SOURCE_DIR}/docs/${doc}.md)
  add_custom_command(OUTPUT ${TAVLIN_MAN_DIR}/${doc}.md.gz
                     COMMAND ${TAVLIN_GZIP} -9n < ${source} > ${TAVLIN_MAN_DIR}/${doc}.md.gz
                     DEPENDS ${source})
  list(APPEND TAVLIN_DOC_FILES ${TAVLIN_MAN_DIR}/${doc}.md.gz)
endforeach()
add_custom_command(OUTPUT ${TAVLIN_MAN_DIR}/changelog.gz
                   COMMAND ${TAVLIN_GZIP} -9nf -k ${TAVLIN_MAN_DIR}/changelog
                   DEPENDS ${TAVLIN_MAN_DIR}/changelog)
add_custom_target(install_pages ALL DEPENDS ${TAVLIN_MAN_PAGES} ${TAVLIN_DOC_FILES})

install(TARGETS tavlin RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
# `demo` is too generic a name for a system's bin/.
install(PROGRAMS $<TARGET_FILE:demo> DESTINATION ${CMAKE_INSTALL_BINDIR} RENAME tavlin-demo)
# install(PROGRAMS) is not stripped by --strip or CPack: strip it here.
install(CODE "if(CMAKE_INSTALL_DO_STRIP)
  execute_process(COMMAND \"${CMAKE_STRIP}\"
                  \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR}/tavlin-demo\")
endif()")
install(FILES ${TAVLIN_MAN_PAGES} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
install(FILES ${TAVLIN_PACKAGING}/README.users DESTINATION ${CMAKE_INSTALL_DOCDIR} RENAME README)
install(FILES ${TAVLIN_DOC_FILES} ${TAVLIN_MAN_DIR}/copyright
        DESTINATION ${CMAKE_INSTALL_DOCDIR})
# The mixer in the desktop's menu, started in a terminal.
install(FILES ${TAVLIN_PACKAGING}/desktop/tavlin.desktop
        DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${TAVLIN_PACKAGING}/desktop/tavlin.svg
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
install(FILES ${TAVLIN_PACKAGING}/completion/tavlin
        DESTINATION ${CMAKE_INSTALL_DATADIR}/bash-completion/completions)
install(FILES ${TAVLIN_PACKAGING}/completion/tavlin
        DESTINATION ${CMAKE_INSTALL_DATADIR}/bash-completion/completions RENAME tavlin-demo)
