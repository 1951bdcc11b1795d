# The catalogues of the player's languages: po/LANGUAGE.po for each language
# po/LINGUAS lists, compiled by msgfmt (which checks them) to
# share/locale/LANGUAGE/LC_MESSAGES/ruvelka.mo in the build folder, where the
# program and the suites find them uninstalled; installed where Debian puts
# them on Linux, built into the program on Windows.
find_program(MSGFMT msgfmt REQUIRED)
include(GNUInstallDirs)

file(STRINGS ${PROJECT_SOURCE_DIR}/po/LINGUAS RUVELKA_LANGUAGES REGEX "^[^#]")
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/po/LINGUAS)
set(catalogues)
foreach(language ${RUVELKA_LANGUAGES})
  set(mo ${PROJECT_BINARY_DIR}/share/locale/${language}/LC_MESSAGES/ruvelka.mo)
  add_custom_command(OUTPUT ${mo}
    COMMAND ${MSGFMT} --check -o ${mo} ${PROJECT_SOURCE_DIR}/po/${language}.po
    DEPENDS ${PROJECT_SOURCE_DIR}/po/${language}.po
    COMMENT "Compiling the ${language} catalogue")
  list(APPEND catalogues ${mo})
  if(NOT WIN32)
    install(FILES ${mo} DESTINATION ${CMAKE_INSTALL_LOCALEDIR}/${language}/LC_MESSAGES)
  endif()
endforeach()
add_custom_target(ruvelka_catalogues ALL DEPENDS ${catalogues})
add_dependencies(ruvelka_platform ruvelka_catalogues)

if(WIN32)
  set(table ${PROJECT_BINARY_DIR}/built_in_catalogues.cpp)
  add_custom_command(OUTPUT ${table}
    COMMAND ${CMAKE_COMMAND} -DOUTPUT=${table} "-DLANGUAGES=${RUVELKA_LANGUAGES}"
      -DLOCALE_DIR=${PROJECT_BINARY_DIR}/share/locale -P ${PROJECT_SOURCE_DIR}/cmake/built_in_catalogues.cmake
    DEPENDS ${catalogues} ${PROJECT_SOURCE_DIR}/cmake/built_in_catalogues.cmake
    COMMENT "Building the catalogues into the program")
  add_custom_target(ruvelka_built_in_catalogues DEPENDS ${table})
  add_dependencies(ruvelka_platform ruvelka_built_in_catalogues)
  target_sources(ruvelka_platform PRIVATE ${table})
endif()
