# What `cmake --install` puts where: the two launchers, their man pages, the
# docs and the bash completion. The Debian package (packaging/deb.cmake) is
# made from the same rules.
# share/doc/tavlin, not the project's capitalised name.
set(CMAKE_INSTALL_DOCDIR share/doc/tavlin)
include(GNUInstallDirs)

set(TAVLIN_MAN_DIR ${CMAKE_BINARY_DIR}/man)
set(TAVLIN_PACKAGING ${CMAKE_SOURCE_DIR}/packaging)
find_program(TAVLIN_GZIP gzip REQUIRED)

# The man pages get the version at configure time and go in compressed.
foreach(page tavlin tavlin-demo)
  configure_file(${TAVLIN_PACKAGING}/man/${page}.1.in ${TAVLIN_MAN_DIR}/${page}.1 @ONLY)
  add_custom_command(OUTPUT ${TAVLIN_MAN_DIR}/${page}.1.gz
                     COMMAND ${TAVLIN_GZIP} -9nf -k ${TAVLIN_MAN_DIR}/${page}.1
                     DEPENDS ${TAVLIN_MAN_DIR}/${page}.1)
  list(APPEND TAVLIN_MAN_PAGES ${TAVLIN_MAN_DIR}/${page}.1.gz)
endforeach()
# A Debian native package's changelog, the version at its top.
configure_file(${TAVLIN_PACKAGING}/debian/changelog.in ${TAVLIN_MAN_DIR}/changelog @ONLY)
add_custom_command(OUTPUT ${TAVLIN_MAN_DIR}/changelog.gz
                   COMMAND ${TAVLIN_GZIP} -9nf -k ${TAVLIN_MAN_DIR}/changelog
                   DEPENDS ${TAVLIN_MAN_DIR}/changelog)
add_custom_target(install_pages ALL DEPENDS ${TAVLIN_MAN_PAGES} ${TAVLIN_MAN_DIR}/changelog.gz)

if(TARGET tavlin)
  install(TARGETS tavlin RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
endif()
if(TARGET demo)
  # `demo` is too generic a name for a system's bin/.
  install(PROGRAMS $<TARGET_FILE:demo> DESTINATION ${CMAKE_INSTALL_BINDIR} RENAME tavlin-demo)
  # install(PROGRAMS) is not stripped by --strip or CPack: strip it here.
  install(CODE "if(CMAKE_INSTALL_DO_STRIP)
    execute_process(COMMAND \"${CMAKE_STRIP}\"
                    \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR}/tavlin-demo\")
  endif()")
endif()
install(FILES ${TAVLIN_MAN_PAGES} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
install(FILES README.md docs/terminal-keys.md docs/cd-player.md docs/demo.md docs/font.md
              docs/device-differences.md
        DESTINATION ${CMAKE_INSTALL_DOCDIR})
install(FILES ${TAVLIN_PACKAGING}/debian/copyright ${TAVLIN_MAN_DIR}/changelog.gz
        DESTINATION ${CMAKE_INSTALL_DOCDIR})
install(FILES ${TAVLIN_PACKAGING}/completion/tavlin
        DESTINATION ${CMAKE_INSTALL_DATADIR}/bash-completion/completions)
install(FILES ${TAVLIN_PACKAGING}/completion/tavlin
        DESTINATION ${CMAKE_INSTALL_DATADIR}/bash-completion/completions RENAME tavlin-demo)
