# The Debian package: `tools/package-deb` (CPack's DEB generator over the
# install rules of packaging/install.cmake).

# Run-time dependencies. dpkg-shlibdeps finds the libraries the launchers
# link; the ones loaded with dlopen() at run time it cannot see, so they are
# named here, in Debian's package names (comma-separated, as in a control
# file). This is the one list to change when a dlopen'ed library comes or goes.
# libsdl2-2.0-0: the sound output and capture (host/audio/sdl_library.cpp).
# (Plain variables, not cache entries: a build folder must not keep an old list.)
set(TAVLIN_DLOPEN_DEPENDS "libsdl2-2.0-0")
# Packages that make it better but are not needed (e.g. the sound server).
set(TAVLIN_RECOMMENDS "")

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME tavlin)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT "Tavlin developers <tavlin@users.noreply.github.com>")
set(CPACK_PACKAGE_VENDOR "Tavlin developers")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Sound Blaster Pro mixer and VESA demo on a simulated PC")
# The extended description; CPack puts the summary above it and indents it.
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION
    "Tavlin is a mixer for Sound Blaster Pro-compatible sound cards, written
for DOS and run here on a simulated PC in the terminal:
 * command-line switches that set the levels and list them, for scripts;
 * a full-screen text-mode mixer with level meters and help pages;
 * an audio-CD remote through MSCDEX that plays CUE sheet images through
   the sound server;
 * an oscilloscope and a dB meter in VGA mode 13h, and a screen saver.
tavlin-demo is a self-running VESA 640x480x256 graphics demo.
.
The same program code runs in the DOS build on real 386 PCs and in DOSBox;
here the sound card, CD-ROM drive, VGA and keyboard are simulated.")
# The project's address, when CMakeLists.txt's project() names one
# (HOMEPAGE_URL): CPack writes it as the Homepage field.
if(CMAKE_PROJECT_HOMEPAGE_URL)
  set(CPACK_DEBIAN_PACKAGE_HOMEPAGE ${CMAKE_PROJECT_HOMEPAGE_URL})
endif()
set(CPACK_DEBIAN_PACKAGE_SECTION sound)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT) # tavlin_VERSION_amd64.deb
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "${TAVLIN_DLOPEN_DEPENDS}")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "${TAVLIN_RECOMMENDS}")
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
set(CPACK_STRIP_FILES ON)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
include(CPack)
