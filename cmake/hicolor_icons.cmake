# The program icon in the sizes a Linux desktop asks for, made from
# assets/icon.xpm (32 pixels, the about box's picture) without smoothing:
# enlarged by whole factors (64, 128, 256); 48, which no whole factor fills,
# is the picture as drawn on a transparent square; 16 takes every other pixel,
# as the Windows icon does, and 24 is that picture centred.
find_program(RUVELKA_CONVERT convert REQUIRED)
set(xpm ${PROJECT_SOURCE_DIR}/assets/icon.xpm)
# ImageMagick stamps a PNG with the time it wrote it unless told not to.
set(png_options -strip -define png:exclude-chunks=date,time)
set(ruvelka_hicolor_icons)
foreach(size 16 24 32 48 64 128 256)
  if(size LESS 32)
    set(picture -define sample:offset=25 -sample 50%)
  else()
    math(EXPR percent "${size} / 32 * 100")
    set(picture -sample ${percent}%)
  endif()
  set(png ${PROJECT_BINARY_DIR}/icons/${size}/ruvelka.png)
  add_custom_command(OUTPUT ${png}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${PROJECT_BINARY_DIR}/icons/${size}
    COMMAND ${RUVELKA_CONVERT} ${xpm} ${picture} -background none -gravity center -extent ${size}x${size}
      ${png_options} PNG32:${png}
    DEPENDS ${xpm}
    VERBATIM)
  list(APPEND ruvelka_hicolor_icons ${png})
  install(FILES ${png} DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps)
endforeach()
add_custom_target(ruvelka_hicolor_icons ALL DEPENDS ${ruvelka_hicolor_icons})
