# The X server a suite runs on, in the words of tests/support/with_x.sh:
# SIZE (1280x800 unless given), DPI (Xft.dpi), WM (a window manager program; COMPOSITOR a compositing program beside it, over a wallpaper;
# NO_EWMH where it publishes no EWMH check window, as twm),
# WORKAREA (30 pixels short of the bottom), PANEL (a work area that many
# pixels short of it), BACKGROUND (the root's colour), MODE (one more
# resolution the output offers, WxH). Sets, in the caller,
# <prefix>_ARGS (the launcher's options), <prefix>_DPI and <prefix>_ENV
# (RUVELKA_TEST_ENV: the suite's main refuses a server that differs; and
# RUVELKA_WORKAREA_BOTTOM, the work area's bottom row, where one is set). Which tests run where is decided by the suite's sources and by the
# tests themselves, never by name patterns.
function(x_server prefix)
  cmake_parse_arguments(ARG "WORKAREA;NO_EWMH" "SIZE;DPI;WM;BACKGROUND;PANEL;MODE;COMPOSITOR" "" ${ARGN})
  set(dpi 96)
  set(wm none)
  set(size 1280x800)
  if(ARG_SIZE)
    set(size ${ARG_SIZE})
  endif()
  set(args --size ${size})
  if(ARG_DPI)
    set(dpi ${ARG_DPI})
    list(APPEND args --dpi ${ARG_DPI})
  endif()
  if(ARG_WM)
    set(wm ${ARG_WM})
    list(APPEND args --wm ${ARG_WM})
    if(ARG_NO_EWMH)
      list(APPEND args --no-ewmh)
    endif()
  endif()
  set(env "RUVELKA_TEST_ENV=dpi=${dpi},wm=${wm}")
  if(ARG_WORKAREA AND NOT ARG_PANEL)
    set(ARG_PANEL 30)
  endif()
  if(ARG_PANEL)
    string(REGEX MATCH "^([0-9]+)x([0-9]+)$" wh ${size})
    math(EXPR workHeight "${CMAKE_MATCH_2} - ${ARG_PANEL}")
    list(APPEND args --workarea 0,0,${CMAKE_MATCH_1},${workHeight})
    list(APPEND env "RUVELKA_WORKAREA_BOTTOM=${workHeight}")
  endif()
  if(ARG_BACKGROUND)
    list(APPEND args --background ${ARG_BACKGROUND})
  endif()
  if(ARG_MODE)
    list(APPEND args --mode ${ARG_MODE})
  endif()
  if(ARG_COMPOSITOR)
    # Drawing the screen: the desktop is a wallpaper, as compositors paint it.
    list(APPEND args --compositor ${ARG_COMPOSITOR} --wallpaper)
  endif()
  set(${prefix}_ARGS ${args} PARENT_SCOPE)
  set(${prefix}_DPI ${dpi} PARENT_SCOPE)
  set(${prefix}_ENV "${env}" PARENT_SCOPE)
endfunction()
