# What cpack makes from the install rules: a .deb on Linux; a ZIP and an
# NSIS installer in the Windows build. Included after the install rules.

set(CPACK_PACKAGE_NAME ruvelka)
set(CPACK_PACKAGE_VENDOR "Ruvelka developers")
set(RUVELKA_PACKAGE_CONTACT "Ruvelka developers <maintainers@ruvelka.example>"
  CACHE STRING "Who answers for the packages (name <address>)")
set(CPACK_PACKAGE_CONTACT "${RUVELKA_PACKAGE_CONTACT}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "desktop toy: park tiny cars on the edge of the screen")
set(CPACK_PACKAGE_DESCRIPTION "\
A tiny car sits on the bottom edge of the desktop work area. Pull it back
with the mouse and let go: it rolls, slows down and parks. Cars park
bumper to bumper from the right edge of the screen, and a speech balloon
gives the points of each one, which fall as the row grows longer.")
set(CPACK_STRIP_FILES ON)

if(WIN32)
  set(CPACK_GENERATOR ZIP NSIS)
  # The packages' name without its ending (.zip, .exe), for the tests too:
  # include(CPack) leaves CPACK_PACKAGE_FILE_NAME as the source package's.
  set(RUVELKA_WINDOWS_PACKAGE ruvelka-${PROJECT_VERSION}-win64)
  set(CPACK_PACKAGE_FILE_NAME ${RUVELKA_WINDOWS_PACKAGE})
  set(CPACK_PACKAGE_INSTALL_DIRECTORY Ruvelka)
  set(CPACK_PACKAGE_INSTALL_REGISTRY_KEY Ruvelka)
  # A Start-menu entry "Ruvelka" for ruvelka.exe, which sits at the top of
  # the installed folder.
  set(CPACK_PACKAGE_EXECUTABLES ruvelka Ruvelka)
  set(CPACK_NSIS_EXECUTABLES_DIRECTORY .)
  set(CPACK_NSIS_INSTALLED_ICON_NAME ruvelka.exe)
  # The installer and the uninstaller show the program's own icon.
  set(CPACK_NSIS_MUI_ICON ${ruvelka_ico})
  set(CPACK_NSIS_MUI_UNIICON ${ruvelka_ico})
  set(CPACK_NSIS_DISPLAY_NAME Ruvelka)
  set(CPACK_NSIS_PACKAGE_NAME Ruvelka)
  # Per machine, in the 64-bit Program Files; a 64-bit installer, since the
  # default 32-bit stub needs a 32-bit Windows layer to run at all.
  set(CPACK_NSIS_INSTALL_ROOT "$PROGRAMFILES64")
  set(CPACK_NSIS_EXECUTABLE ${PROJECT_SOURCE_DIR}/cmake/makensis-amd64.sh)
  set(CPACK_NSIS_MANIFEST_DPI_AWARE ON)
  set(CPACK_NSIS_ENABLE_UNINSTALL_BEFORE_INSTALL ON)
  set(CPACK_NSIS_IGNORE_LICENSE_PAGE ON)
else()
  set(CPACK_GENERATOR DEB)
  execute_process(COMMAND dpkg --print-architecture
    OUTPUT_VARIABLE CPACK_DEBIAN_PACKAGE_ARCHITECTURE OUTPUT_STRIP_TRAILING_WHITESPACE)
  set(CPACK_DEBIAN_PACKAGE_RELEASE 1)
  # Debian's own naming, for the tests too.
  set(RUVELKA_DEB_PACKAGE
    ruvelka_${PROJECT_VERSION}-${CPACK_DEBIAN_PACKAGE_RELEASE}_${CPACK_DEBIAN_PACKAGE_ARCHITECTURE}.deb)
  set(CPACK_DEBIAN_FILE_NAME ${RUVELKA_DEB_PACKAGE})
  # Debian keeps the games section for programs under /usr/games.
  set(CPACK_DEBIAN_PACKAGE_SECTION x11)
  set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
  set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
  set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)

  # The manual page and the Debian changelog ship compressed the way Debian
  # does it: gzip -9, no name or time stamp, so equal inputs give equal bytes.
  set(docs)
  foreach(f ruvelka.6 debian/changelog)
    get_filename_component(name ${f} NAME)
    set(gz ${PROJECT_BINARY_DIR}/packaging/${name}.gz)
    add_custom_command(OUTPUT ${gz}
      COMMAND gzip -9nc ${PROJECT_SOURCE_DIR}/packaging/${f} > ${gz}
      DEPENDS ${PROJECT_SOURCE_DIR}/packaging/${f}
      VERBATIM)
    list(APPEND docs ${gz})
  endforeach()
  add_custom_target(ruvelka_docs ALL DEPENDS ${docs})
  install(FILES ${PROJECT_BINARY_DIR}/packaging/ruvelka.6.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)
  install(FILES ${PROJECT_BINARY_DIR}/packaging/changelog.gz
    DESTINATION ${CMAKE_INSTALL_DOCDIR} RENAME changelog.Debian.gz)
  install(FILES packaging/debian/copyright DESTINATION ${CMAKE_INSTALL_DOCDIR})
endif()

include(CPack)
