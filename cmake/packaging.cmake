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
# The settings reach cpack as written here: NSIS lines keep their quotes and
# registry paths their backslashes.
set(CPACK_VERBATIM_VARIABLES ON)

# The release day as the texts that carry it write it (C locale, UTC).
function(release_date out format)
  execute_process(COMMAND ${CMAKE_COMMAND} -E env LC_ALL=C date -u -d ${RUVELKA_RELEASE_DATE} +${format}
    OUTPUT_VARIABLE text OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
  set(${out} "${text}" PARENT_SCOPE)
endfunction()

# Equal sources make equal packages, whoever builds them, where, when, under
# which umask, time zone and locale: cpack gives every file and archive one
# time, owner and fixed modes (the scripts named below say how), the
# compiler keeps the build folder out of the program, the Windows linker
# writes no time.
set(CPACK_PROJECT_CONFIG_FILE ${PROJECT_SOURCE_DIR}/cmake/package_environment.cmake)
set(CPACK_PRE_BUILD_SCRIPTS ${PROJECT_SOURCE_DIR}/cmake/package_staging.cmake)
set(CPACK_RUVELKA_SOURCE_DIR ${PROJECT_SOURCE_DIR})
release_date(CPACK_RUVELKA_RELEASE_EPOCH %s)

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
  set(CPACK_POST_BUILD_SCRIPTS ${PROJECT_SOURCE_DIR}/cmake/zip_owner.cmake)
  # Beside the program, as Windows users read them (Notepad, CRLF lines): the
  # licence, the terms of the runtime linked into it (the .deb's copyright
  # file, which names them all) and a read-me.
  foreach(doc "LICENSE;LICENSE.txt" "packaging/debian/copyright;NOTICES.txt" "packaging/windows/README.txt.in;README.txt")
    list(GET doc 0 from)
    list(GET doc 1 to)
    configure_file(${from} ${PROJECT_BINARY_DIR}/packaging/${to} @ONLY NEWLINE_STYLE CRLF)
    install(FILES ${PROJECT_BINARY_DIR}/packaging/${to} DESTINATION .)
  endforeach()
  # The finish page offers to start the game ("Run Ruvelka").
  set(CPACK_NSIS_MUI_FINISHPAGE_RUN ruvelka.exe)
  # No file time goes into the installer: cpack writes some of the files it
  # packs afresh on each run (its options page), so their times would differ.
  # Then the installer's own version, as Explorer shows it, in the language of
  # its pages (English, 1033): the resource, its translation and its strings
  # agree.
  set(CPACK_NSIS_DEFINES "
SetDateSave off
VIProductVersion ${PROJECT_VERSION}.0
VIFileVersion ${PROJECT_VERSION}.0
VIAddVersionKey /LANG=1033 \"ProductName\" \"Ruvelka\"
VIAddVersionKey /LANG=1033 \"ProductVersion\" \"${PROJECT_VERSION}\"
VIAddVersionKey /LANG=1033 \"FileVersion\" \"${PROJECT_VERSION}\"
VIAddVersionKey /LANG=1033 \"FileDescription\" \"Ruvelka installer\"
VIAddVersionKey /LANG=1033 \"CompanyName\" \"${CPACK_PACKAGE_VENDOR}\"
VIAddVersionKey /LANG=1033 \"LegalCopyright\" \"Copyright (C) 2026 the Ruvelka developers\"
VIAddVersionKey /LANG=1033 \"OriginalFilename\" \"${RUVELKA_WINDOWS_PACKAGE}.exe\"")
  # Windows reads NoModify and NoRepair as numbers; the stock script writes
  # them as text, so they are written again, last.
  set(uninstall_key "Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\${CPACK_PACKAGE_INSTALL_REGISTRY_KEY}")
  set(CPACK_NSIS_EXTRA_INSTALL_COMMANDS "
  WriteRegDWORD SHCTX \"${uninstall_key}\" \"NoModify\" 1
  WriteRegDWORD SHCTX \"${uninstall_key}\" \"NoRepair\" 1")
  # The stock script removes the key of the installed folder but leaves the
  # vendor's key above it, empty; it goes too, unless another program of ours
  # still keeps its key there.
  set(vendor_key "Software\\${CPACK_PACKAGE_VENDOR}")
  set(CPACK_NSIS_EXTRA_UNINSTALL_COMMANDS "
  DeleteRegKey SHCTX \"${vendor_key}\\${CPACK_PACKAGE_INSTALL_REGISTRY_KEY}\"
  DeleteRegKey /ifempty SHCTX \"${vendor_key}\"")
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
  set(CPACK_POST_BUILD_SCRIPTS ${PROJECT_SOURCE_DIR}/cmake/deb_repack.cmake)
  # Takes the compiler's notes out of the program (package_staging.cmake).
  set(CPACK_RUVELKA_ELF_STRIP ${CMAKE_STRIP})
  # What only the .deb carries (its changelog and copyright under the
  # package's doc folder) is a component of its own, left out of a plain
  # cmake --install: the .deb's files are those of every component.
  set(CPACK_INSTALL_CMAKE_PROJECTS
    "${PROJECT_BINARY_DIR};${PROJECT_NAME};ALL;/"
    "${PROJECT_BINARY_DIR};${PROJECT_NAME};debian;/")

  # The manual page, the Debian changelog (its top entry is the release this
  # tree builds: a new version gets a new entry there) and the AppStream
  # metainfo carry the version and the release day.
  release_date(RUVELKA_RELEASE_MONTH "%B %Y")
  release_date(RUVELKA_RELEASE_CHANGELOG_DATE "%a, %d %b %Y 12:00:00 +0000")
  set(RUVELKA_APPSTREAM_ID example.ruvelka.Ruvelka)
  set(RUVELKA_METAINFO ${PROJECT_BINARY_DIR}/packaging/${RUVELKA_APPSTREAM_ID}.metainfo.xml)
  configure_file(packaging/ruvelka.metainfo.xml.in ${RUVELKA_METAINFO} @ONLY)
  install(FILES ${RUVELKA_METAINFO} DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)

  # The manual page and the changelog ship compressed the way Debian does it:
  # gzip -9, no name or time stamp, so equal inputs give equal bytes.
  set(docs)
  foreach(f ruvelka.6 debian/changelog)
    get_filename_component(name ${f} NAME)
    set(text ${PROJECT_BINARY_DIR}/packaging/${name})
    configure_file(packaging/${f}.in ${text} @ONLY)
    add_custom_command(OUTPUT ${text}.gz
      COMMAND gzip -9nc ${text} > ${text}.gz
      DEPENDS ${text}
      VERBATIM)
    list(APPEND docs ${text}.gz)
  endforeach()
  add_custom_target(ruvelka_docs ALL DEPENDS ${docs})
  install(FILES ${PROJECT_BINARY_DIR}/packaging/ruvelka.6.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)
  install(FILES ${PROJECT_BINARY_DIR}/packaging/changelog.gz
    DESTINATION ${CMAKE_INSTALL_DOCDIR} RENAME changelog.Debian.gz COMPONENT debian EXCLUDE_FROM_ALL)
  install(FILES packaging/debian/copyright DESTINATION ${CMAKE_INSTALL_DOCDIR} COMPONENT debian EXCLUDE_FROM_ALL)
endif()

include(CPack)
