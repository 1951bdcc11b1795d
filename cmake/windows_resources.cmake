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

add_custom_target(ruvelka_icon DEPENDS ${ruvelka_ico})

# The manifest (DPI aware), icon and version of a Windows program: the game
# and the suites that test its windows run alike.
function(windows_resources target)
  target_sources(${target} PRIVATE ${PROJECT_SOURCE_DIR}/assets/ruvelka.rc)
  add_dependencies(${target} ruvelka_icon)
  target_include_directories(${target} PRIVATE $<$<COMPILE_LANGUAGE:RC>:${PROJECT_BINARY_DIR}/resources>)
  target_compile_definitions(${target} PRIVATE
    $<$<COMPILE_LANGUAGE:RC>:RUVELKA_VERSION_MAJOR=${PROJECT_VERSION_MAJOR}>
    $<$<COMPILE_LANGUAGE:RC>:RUVELKA_VERSION_MINOR=${PROJECT_VERSION_MINOR}>
    $<$<COMPILE_LANGUAGE:RC>:RUVELKA_VERSION_PATCH=${PROJECT_VERSION_PATCH}>)
endfunction()
