# What a Windows user gets: the resources of ruvelka.exe, and the two packages.

add_executable(resources_tests packaging/resources_test.cpp)
target_link_libraries(resources_tests PRIVATE ruvelka_common GTest::gtest user32 gdi32 version)
target_compile_definitions(resources_tests PRIVATE
  RUVELKA_VERSION_MAJOR=${PROJECT_VERSION_MAJOR}
  RUVELKA_VERSION_MINOR=${PROJECT_VERSION_MINOR}
  RUVELKA_VERSION_PATCH=${PROJECT_VERSION_PATCH}
  "RUVELKA_VERSION_TEXT=L\"${PROJECT_VERSION}\"")
# The manifest comes with assets/ruvelka.rc; until then its case says it is skipped.
if(EXISTS ${PROJECT_SOURCE_DIR}/assets/ruvelka.rc)
  target_compile_definitions(resources_tests PRIVATE RUVELKA_HAS_MANIFEST=1)
endif()
add_wine_test(resources COMMAND ${CMAKE_CROSSCOMPILING_EMULATOR} $<TARGET_FILE:resources_tests> Z:$<TARGET_FILE:ruvelka>)
