# The suites of the Windows build, each run under wine on its own Xvfb.
set(WITH_X ${CMAKE_CURRENT_SOURCE_DIR}/support/with_x.sh)
set(WITH_WINE ${CMAKE_CURRENT_SOURCE_DIR}/support/with_wine.sh)
# The prefixes, wine's home and each run's copy of its prefix.
set(WINE_DIR ${PROJECT_BINARY_DIR}/wine)
# A run still going after this many seconds is stopped with all it started;
# ctest's own limit is a minute later, for the launcher itself.
set(WINE_LIMIT 300)

# Every Windows program of the build, for the import check.
set_property(GLOBAL PROPERTY RUVELKA_WINDOWS_PROGRAMS)
function(windows_program target)
  set_property(GLOBAL APPEND PROPERTY RUVELKA_WINDOWS_PROGRAMS ${target})
endfunction()

# The prefix for one DPI (and variant, tests/support/wine_prefix_VARIANT.reg),
# made once per build directory before the tests that use it.
function(wine_prefix_fixture dpi variant)
  set(fixture wine_prefix_${dpi})
  if(variant)
    string(APPEND fixture _${variant})
  endif()
  if(NOT TEST make_${fixture})
    add_test(NAME make_${fixture}
      COMMAND ${WITH_X} -- ${CMAKE_CURRENT_SOURCE_DIR}/support/wine_prefix.sh ${WINE_DIR} ${dpi} ${variant})
    set_tests_properties(make_${fixture} PROPERTIES FIXTURES_SETUP ${fixture} TIMEOUT 300)
  endif()
  set(WINE_PREFIX_FIXTURE ${fixture} PARENT_SCOPE)
endfunction()

# Runs a test under wine on a server set up as x_server names it, in a copy
# of the DPI's prefix (VARIANT: of that variant of it). SUITE is a Windows
# test program; PROGRAM is a program of this side, which names wine itself
# where it starts a Windows program; ARGS follow either.
function(add_wine_test name)
  cmake_parse_arguments(ARG "" "SUITE;PROGRAM;VARIANT" "ARGS" ${ARGN})
  x_server(X ${ARG_UNPARSED_ARGUMENTS})
  if(ARG_SUITE)
    set(command ${CMAKE_CROSSCOMPILING_EMULATOR} $<TARGET_FILE:${ARG_SUITE}>)
  else()
    set(command ${ARG_PROGRAM})
  endif()
  set(variant)
  if(ARG_VARIANT)
    set(variant --variant ${ARG_VARIANT})
  endif()
  wine_prefix_fixture(${X_DPI} "${ARG_VARIANT}")
  add_test(NAME ${name}
    COMMAND ${WITH_WINE} --wine-dir ${WINE_DIR} --limit ${WINE_LIMIT} ${variant} ${X_ARGS} -- ${command} ${ARG_ARGS})
  math(EXPR timeout "${WINE_LIMIT} + 60")
  set_tests_properties(${name} PROPERTIES
    ENVIRONMENT "${X_ENV}"
    FIXTURES_REQUIRED ${WINE_PREFIX_FIXTURE}
    TIMEOUT ${timeout})
endfunction()

# Pure tests: no display needed, but wine wants its prefix.
windows_program(pure_tests)
add_wine_test(pure SUITE pure_tests)

# The prefix itself: the DPI each suite is promised, and fonts that show Japanese.
add_executable(wine_prefix_tests support/wine_prefix_test.cpp)
target_link_libraries(wine_prefix_tests PRIVATE GTest::gtest gdi32 user32)
windows_program(wine_prefix_tests)
foreach(dpi 96 120 192)
  add_wine_test(wine_prefix_at_${dpi}_dpi SUITE wine_prefix_tests DPI ${dpi})
endforeach()

# Whether the backend takes the run's wine for one that maps every window at
# once (no wait for the screen) or for one that hands windows to a manager.
if(TARGET ruvelka_platform)
  add_executable(kept_pixels_tests platform/win32/kept_pixels_test.cpp)
  target_link_libraries(kept_pixels_tests PRIVATE ruvelka_platform GTest::gtest_main)
  target_include_directories(kept_pixels_tests PRIVATE ${PROJECT_SOURCE_DIR})
  windows_program(kept_pixels_tests)
  add_wine_test(kept_pixels_unmanaged SUITE kept_pixels_tests)
  add_wine_test(kept_pixels_managed_openbox SUITE kept_pixels_tests VARIANT managed WM openbox)
  add_wine_test(kept_pixels_virtual_desktop_openbox SUITE kept_pixels_tests VARIANT desktop WM openbox)
  add_wine_test(kept_pixels_named_desktop_openbox SUITE kept_pixels_tests VARIANT named_desktop WM openbox)
  set_property(TEST kept_pixels_unmanaged APPEND PROPERTY ENVIRONMENT RUVELKA_SCREEN_KEPT=1)
  set_property(TEST kept_pixels_managed_openbox APPEND PROPERTY ENVIRONMENT RUVELKA_SCREEN_KEPT=0)
  set_property(TEST kept_pixels_virtual_desktop_openbox kept_pixels_named_desktop_openbox APPEND PROPERTY
    ENVIRONMENT RUVELKA_SCREEN_KEPT=1 RUVELKA_VIRTUAL_DESKTOP=1024x768)
endif()

# The Windows side of the test support: screen, windows and input through Win32.
include(${CMAKE_CURRENT_SOURCE_DIR}/support/win_support.cmake OPTIONAL)

# A suite under wine: the same test main as on X, which checks its environment.
function(add_desktop_suite name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} support/x_main.cpp ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} win_support GTest::gmock)
  windows_resources(${name})
  windows_program(${name})
endfunction()

if(TARGET foreign_window)
  windows_program(foreign_window)
endif()

function(add_desktop_test)
  add_wine_test(${ARGN})
endfunction()

# The suites need the Win32 backend and the test support on Win32.
if(TARGET win_support AND TARGET ruvelka_platform)
  include(desktop_suites.cmake)
  # The game's windows' styles and owners, as Win32 keeps them.
  target_sources(game_tests PRIVATE game/win32_styles_test.cpp)
endif()

if(TARGET ruvelka)
  windows_program(ruvelka)
  # The game is played from the X side by the Linux build's e2e driver, the
  # same test body as for the Linux binary: the cross toolchain cannot build
  # a program that runs on this side.
  set(RUVELKA_HOST_E2E ${PROJECT_SOURCE_DIR}/build/release/tests/e2e_tests CACHE FILEPATH
    "The Linux build's e2e test program (build the release preset first)")
  # The game's message box as its own text control holds it, read by a
  # program beside the game.
  add_executable(message_text_win support/message_text_win.cpp)
  target_link_options(message_text_win PRIVATE -municode)
  windows_program(message_text_win)
  # At 125 % the whole game is the 96 DPI one, pixel for pixel.
  foreach(dpi 96 120)
    set(name e2e)
    if(NOT dpi EQUAL 96)
      set(name e2e_at_${dpi}_dpi)
    endif()
    add_wine_test(${name} PROGRAM ${RUVELKA_HOST_E2E} DPI ${dpi} WORKAREA BACKGROUND "#336699")
    set_property(TEST ${name} APPEND PROPERTY ENVIRONMENT
      "RUVELKA_WINE_GAME=$<TARGET_FILE:ruvelka>" "RUVELKA_WINE_MESSAGE_TEXT=$<TARGET_FILE:message_text_win>")
  endforeach()
  # The crash balloon in English, pixel for pixel as in Japanese; the record
  # message in English, one car and more.
  add_wine_test(e2e_in_english PROGRAM ${RUVELKA_HOST_E2E} WORKAREA BACKGROUND "#336699"
    ARGS --gtest_filter=GameTest.ContactShowsTheCrashBalloonUnderTheEndMessage:Games/RecordEndTest.*)
  set_property(TEST e2e_in_english APPEND PROPERTY ENVIRONMENT
    "RUVELKA_WINE_GAME=$<TARGET_FILE:ruvelka>" "RUVELKA_WINE_MESSAGE_TEXT=$<TARGET_FILE:message_text_win>"
    "RUVELKA_TEST_LOCALE=LC_ALL=en_US.UTF-8")
  # wine as a player has it: its default mode, with a window manager that
  # maps, frames and places what wine leaves to it. The balloons and the
  # dialogs, which a manager handles differently from the test prefix.
  add_wine_test(e2e_managed_openbox PROGRAM ${RUVELKA_HOST_E2E} VARIANT managed WM openbox BACKGROUND "#336699"
    ARGS --gtest_filter=GameTest.TurnsParkWhereTheRulesSayShowThePointsAndBringTheCarBack:GameTest.ContactShowsTheCrashBalloonUnderTheEndMessage:Game.DialogsAskForWhatTheirStylesSay:Game.TheMenuAnswersTheKeyboard)
  set_property(TEST e2e_managed_openbox APPEND PROPERTY ENVIRONMENT "RUVELKA_WINE_GAME=$<TARGET_FILE:ruvelka>")
  # i3 tiles, or floats and enlarges, what wine hands it; its bar on top
  # here, since a Windows program cannot know of one at the bottom. icewm
  # offers a window the keyboard at a time the server refuses at the start of
  # a session: the menu by the keyboard there.
  foreach(desktop "i3|i3 -c ${CMAKE_CURRENT_SOURCE_DIR}/e2e/i3_bar_on_top.config" "icewm|icewm")
    string(REPLACE "|" ";" fields "${desktop}")
    list(GET fields 0 name)
    list(GET fields 1 wm)
    add_wine_test(e2e_managed_${name} PROGRAM ${RUVELKA_HOST_E2E} VARIANT managed WM "${wm}" BACKGROUND "#336699"
      ARGS --gtest_filter=GameTest.TurnsParkWhereTheRulesSayShowThePointsAndBringTheCarBack:Game.TheMenuAnswersTheKeyboard)
    set_property(TEST e2e_managed_${name} APPEND PROPERTY ENVIRONMENT "RUVELKA_WINE_GAME=$<TARGET_FILE:ruvelka>")
  endforeach()
  # The dialogs under the managers that minimise them, in wine's default mode;
  # the end message above the about box without a manager too.
  set(RUVELKA_HOST_DIALOG_E2E ${PROJECT_SOURCE_DIR}/build/release/tests/e2e_dialog_tests CACHE FILEPATH
    "The Linux build's e2e dialog test program (build the release preset first)")
  add_wine_test(e2e_dialogs PROGRAM ${RUVELKA_HOST_DIALOG_E2E} WORKAREA BACKGROUND "#336699")
  set_property(TEST e2e_dialogs APPEND PROPERTY ENVIRONMENT "RUVELKA_WINE_GAME=$<TARGET_FILE:ruvelka>"
    "RUVELKA_WINE_MESSAGE_TEXT=$<TARGET_FILE:message_text_win>")
  foreach(wm openbox fluxbox metacity)
    add_wine_test(e2e_dialogs_managed_${wm} PROGRAM ${RUVELKA_HOST_DIALOG_E2E} VARIANT managed WM ${wm}
      BACKGROUND "#336699")
    set_property(TEST e2e_dialogs_managed_${wm} APPEND PROPERTY ENVIRONMENT "RUVELKA_WINE_GAME=$<TARGET_FILE:ruvelka>"
      "RUVELKA_WINE_MESSAGE_TEXT=$<TARGET_FILE:message_text_win>")
  endforeach()
  set_property(TEST e2e_dialogs_managed_openbox APPEND PROPERTY ENVIRONMENT RUVELKA_MANAGER_SKIPS_TASKBAR=1)
  # wine's own shell, its taskbar read from beside the game on its desktop.
  if(TARGET win_support)
    add_executable(shell_tests e2e/shell_test.cpp)
    target_link_libraries(shell_tests PRIVATE win_support GTest::gtest_main)
    target_compile_definitions(shell_tests PRIVATE "RUVELKA_PROGRAM=L\"Z:$<TARGET_FILE:ruvelka>\"")
    add_dependencies(shell_tests ruvelka)
    windows_program(shell_tests)
    add_wine_test(shell SUITE shell_tests VARIANT shell)
  endif()
  include(packaging/windows.cmake)
endif()

# Only system DLLs: the C++ runtime, libgcc and winpthread are linked in.
get_property(programs GLOBAL PROPERTY RUVELKA_WINDOWS_PROGRAMS)
set(program_files)
foreach(program ${programs})
  list(APPEND program_files $<TARGET_FILE:${program}>)
endforeach()
add_test(NAME imports
  COMMAND ${CMAKE_CURRENT_SOURCE_DIR}/support/check_imports.sh ${CMAKE_OBJDUMP}
    "KERNEL32.dll USER32.dll GDI32.dll SHELL32.dll ADVAPI32.dll msvcrt.dll" ${program_files})
