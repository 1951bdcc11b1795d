# windows_resources(target): assets/ruvelka.rc in a Windows program, with
# what it needs from the build: the icon, the manifest and the version numbers.
#
# The icon is made from assets/icon.xpm, the picture the about box shows, so
# there is one drawing of it: 32 and 16 pixels in 16 colours (16 by taking
# every other pixel, which keeps the pixel art sharp), and copies enlarged by
# whole factors, 64 and 256 pixels, for the large views of Explorer.
enable_language(RC)
find_program(RUVELKA_CONVERT convert REQUIRED)
set(ruvelka_ico ${PROJECT_BINARY_DIR}/resources/ruvelka.ico)
add_custom_command(OUTPUT ${ruvelka_ico}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${PROJECT_BINARY_DIR}/resources
  COMMAND ${RUVELKA_CONVERT} ${PROJECT_SOURCE_DIR}/assets/icon.xpm
    ( -clone 0 -sample 800% -type TrueColorAlpha )
    ( -clone 0 -sample 200% -type TrueColorAlpha )
    ( -clone 0 -type PaletteAlpha )
    ( -clone 0 -define sample:offset=25 -sample 50% -type PaletteAlpha )
    -delete 0 ${ruvelka_ico}
  DEPENDS ${PROJECT_SOURCE_DIR}/assets/icon.xpm
  VERBATIM)
add_custom_target(ruvelka_icon DEPENDS ${ruvelka_ico})
# The manifest names the program's version.
configure_file(${PROJECT_SOURCE_DIR}/assets/ruvelka.manifest.in ${PROJECT_BINARY_DIR}/resources/ruvelka.manifest @ONLY)

function(windows_resources target)
  set(rc ${PROJECT_SOURCE_DIR}/assets/ruvelka.rc)
  target_sources(${target} PRIVATE ${rc})
  add_dependencies(${target} ruvelka_icon)
  # Source properties belong to a folder: set them where the target is made.
  set_source_files_properties(${rc} TARGET_DIRECTORY ${target} PROPERTIES
    OBJECT_DEPENDS "${ruvelka_ico};${PROJECT_BINARY_DIR}/resources/ruvelka.manifest"
    INCLUDE_DIRECTORIES ${PROJECT_BINARY_DIR}/resources
    COMPILE_DEFINITIONS "RUVELKA_VERSION_MAJOR=${PROJECT_VERSION_MAJOR};RUVELKA_VERSION_MINOR=${PROJECT_VERSION_MINOR};RUVELKA_VERSION_PATCH=${PROJECT_VERSION_PATCH}")
endfunction()
