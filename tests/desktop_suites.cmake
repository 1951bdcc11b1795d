# The suites that see and drive a real desktop, the same sources on each
# platform. The including file defines add_desktop_suite(name SOURCES… LIBS…)
# and add_desktop_test(name SUITE suite [x_server options]) for its own
# launcher, and has ruvelka_platform, ruvelka_rgn and ruvelka_game.
add_desktop_suite(platform_tests
  SOURCES platform/regions_test.cpp platform/stacking_test.cpp platform/forms_test.cpp
  LIBS ruvelka_platform)
add_desktop_test(platform SUITE platform_tests WORKAREA)

# Whole blocks of screen pixels at every density: what the library and the
# about box draw, the 96 DPI pictures block for block.
# What the system holds for a shaped window: no more than its shape shows.
add_desktop_suite(native_extent_tests SOURCES platform/native_extent_test.cpp LIBS ruvelka_platform)
add_desktop_test(native_extent SUITE native_extent_tests)

add_desktop_suite(density_tests SOURCES platform/scale_test.cpp LIBS ruvelka_game)
foreach(dpi 100 120 144 168 192 216)
  add_desktop_test(platform_at_${dpi}_dpi SUITE density_tests DPI ${dpi} BACKGROUND "#336699")
endforeach()
# A panel that ends inside a block: the work area ends on the block above it.
add_desktop_test(platform_at_144_dpi_odd_panel SUITE density_tests DPI 144 PANEL 25 BACKGROUND "#336699")

add_desktop_suite(rgn_tests
  SOURCES rgn/shaped_forms_test.cpp rgn/canvas_test.cpp rgn/balloon_test.cpp
  LIBS ruvelka_rgn)
add_desktop_test(rgn SUITE rgn_tests WORKAREA BACKGROUND "#336699")
# At 120 DPI a forms pixel is still one screen pixel: every picture is the 96 DPI one.
add_desktop_test(rgn_at_120_dpi SUITE rgn_tests DPI 120 WORKAREA BACKGROUND "#336699")

add_desktop_suite(game_tests SOURCES game/form1_test.cpp LIBS ruvelka_game)
# The about box shows the project's version.
target_compile_definitions(game_tests PRIVATE RUVELKA_VERSION="${PROJECT_VERSION}")
add_desktop_test(game_forms SUITE game_tests WORKAREA BACKGROUND "#336699")
add_desktop_test(game_at_120_dpi SUITE game_tests DPI 120 WORKAREA BACKGROUND "#336699")
# The resolution shrinking under a game (on Windows asked from inside, where
# wine keeps the old work area): the cars stand on the new bottom edge.
add_desktop_test(game_resolution SUITE game_tests SIZE 2304x800 MODE 1600x700 BACKGROUND "#336699")
set_property(TEST game_resolution APPEND PROPERTY ENVIRONMENT GTEST_FILTER=ResolutionDeathTest.*)
# The game in the player's language, each run in a locale of its own
# (tests/support/with_x.sh): the texts it shows then, English or the
# originals. wine takes the interface language from LC_ALL alone, and
# has no C locale: it gives English there.
if(WIN32)
  set(locales "en:LC_ALL=en_US.UTF-8" "japanese:LC_ALL=ja_JP.UTF-8"
    "no_catalogue:LC_ALL=de_DE.UTF-8")
else()
  set(locales "en:LANG=en_US.UTF-8" "en_by_language:LANG=ja_JP.UTF-8 LANGUAGE=fr:en"
    "c:LANG=C" "c_utf8:LANG=C.UTF-8" "posix_over_english:LANG=en_US.UTF-8 LC_ALL=POSIX"
    "japanese:LANG=ja_JP.UTF-8" "japanese_before_english:LANG=en_US.UTF-8 LANGUAGE=fr:ja_JP:en"
    "no_catalogue:LANG=en_US.UTF-8 LANGUAGE=de")
endif()
foreach(row ${locales})
  string(REGEX MATCH "^([^:]+):(.*)$" _ "${row}")
  set(language ${CMAKE_MATCH_1})
  set(assignments ${CMAKE_MATCH_2})
  set(texts original)
  if(language MATCHES "^en")
    set(texts en)
  endif()
  set(dpis 96)
  if(language STREQUAL "en")
    # The about box's labels hold their English texts at every density.
    set(dpis 96 144 240)
  endif()
  foreach(dpi ${dpis})
    set(name game_language_${language})
    if(NOT dpi EQUAL 96)
      string(APPEND name _at_${dpi}_dpi)
    endif()
    add_desktop_test(${name} SUITE game_tests DPI ${dpi} WORKAREA BACKGROUND "#336699")
    set_property(TEST ${name} APPEND PROPERTY ENVIRONMENT
      "RUVELKA_TEST_LOCALE=${assignments}" RUVELKA_TEST_TEXTS=${texts} GTEST_FILTER=InThePlayersLanguage*:*/InThePlayersLanguageDeathTest.*)
  endforeach()
endforeach()
