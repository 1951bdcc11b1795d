# The suites of the Windows build, run under wine.

# Pure tests: no display needed.
add_executable(pure_tests
  common/numbers_test.cpp
  common/scale_test.cpp
  game/parking_lane_test.cpp
  rgn/shape_tables_test.cpp)
target_link_libraries(pure_tests PRIVATE ruvelka_rules ruvelka_rgn_data GTest::gtest_main)
add_test(NAME pure COMMAND pure_tests)
