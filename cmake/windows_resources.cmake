# What assets/ruvelka.rc needs from the build: the icon and the version numbers.
#
# The icon is made from assets/icon.xpm, the picture the about box shows, so
# there is one drawing of it: 32 and 16 pixels in 16 colours (16 by taking
# every other pixel, which keeps the pixel art sharp), and copies enlarged by
# whole factors, 64 and 256 pixels, for the large views of Explorer.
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

# assets/ruvelka.rc is the ruvelka target's already; it finds the icon here.
set_source_files_properties(assets/ruvelka.rc PROPERTIES
  OBJECT_DEPENDS "${ruvelka_ico};${PROJECT_SOURCE_DIR}/assets/ruvelka.manifest"
  INCLUDE_DIRECTORIES ${PROJECT_BINARY_DIR}/resources
  COMPILE_DEFINITIONS "RUVELKA_VERSION_MAJOR=${PROJECT_VERSION_MAJOR};RUVELKA_VERSION_MINOR=${PROJECT_VERSION_MINOR};RUVELKA_VERSION_PATCH=${PROJECT_VERSION_PATCH}")
