# The X server a suite runs on, in the words of tests/support/with_x.sh:
# DPI (Xft.dpi), WM (a window manager program), WORKAREA (30 pixels short of
# the bottom of 1280 x 800), BACKGROUND (the root's colour). Sets, in the
# caller, <prefix>_ARGS (the launcher's options), <prefix>_DPI and
# <prefix>_ENV (RUVELKA_TEST_ENV: the suite's main refuses a server that
# differs). Which tests run where is decided by the suite's sources and by the
# tests themselves, never by name patterns.
function(x_server prefix)
  cmake_parse_arguments(ARG "WORKAREA" "DPI;WM;BACKGROUND" "" ${ARGN})
  set(dpi 96)
  set(wm none)
  set(args)
  if(ARG_DPI)
    set(dpi ${ARG_DPI})
    list(APPEND args --dpi ${ARG_DPI})
  endif()
  if(ARG_WM)
    set(wm ${ARG_WM})
    list(APPEND args --wm ${ARG_WM})
  endif()
  if(ARG_WORKAREA)
    list(APPEND args --workarea 0,0,1280,770)
  endif()
  if(ARG_BACKGROUND)
    list(APPEND args --background ${ARG_BACKGROUND})
  endif()
  set(${prefix}_ARGS ${args} PARENT_SCOPE)
  set(${prefix}_DPI ${dpi} PARENT_SCOPE)
  set(${prefix}_ENV "RUVELKA_TEST_ENV=dpi=${dpi},wm=${wm}" PARENT_SCOPE)
endfunction()
