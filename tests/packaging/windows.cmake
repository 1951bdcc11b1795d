# What a Windows user gets: the resources of ruvelka.exe, and the two packages.

add_executable(resources_tests packaging/resources_test.cpp)
target_link_libraries(resources_tests PRIVATE ruvelka_common GTest::gtest_main user32 gdi32 version)
# The tests see the whole tree, their own support included.
target_include_directories(resources_tests PRIVATE ${PROJECT_SOURCE_DIR})
target_compile_definitions(resources_tests PRIVATE
  RUVELKA_VERSION_MAJOR=${PROJECT_VERSION_MAJOR}
  RUVELKA_VERSION_MINOR=${PROJECT_VERSION_MINOR}
  RUVELKA_VERSION_PATCH=${PROJECT_VERSION_PATCH}
  "RUVELKA_VERSION_TEXT=L\"${PROJECT_VERSION}\""
  "RUVELKA_PROGRAM=L\"Z:$<TARGET_FILE:ruvelka>\""
  "RUVELKA_INSTALLER_NAME=L\"${RUVELKA_WINDOWS_PACKAGE}.exe\"")
add_wine_test(resources SUITE resources_tests)

# cpack makes both packages once for the tests that use them; the installer
# must be a 64-bit program (a 32-bit one does nothing under a 64-bit-only wine).
set(packages ${PROJECT_BINARY_DIR}/packages-test)
add_test(NAME windows_packages
  COMMAND ${CMAKE_CURRENT_SOURCE_DIR}/packaging/windows_packages.sh ${PROJECT_BINARY_DIR} ${packages})
# cpack builds the tree first: not beside another build of it.
set_tests_properties(windows_packages PROPERTIES FIXTURES_SETUP windows_packages RESOURCE_LOCK build_tree)

# The packages as a user meets them, played from the X side by the Linux
# build's driver, as the end-to-end test is.
set(RUVELKA_HOST_PACKAGE_TESTS ${PROJECT_SOURCE_DIR}/build/release/tests/package_tests CACHE FILEPATH
  "The Linux build's test program of the Windows packages (build the release preset first)")
set(package ${packages}/${RUVELKA_WINDOWS_PACKAGE})
foreach(kind installer zip)
  add_wine_test(${kind} PROGRAM ${RUVELKA_HOST_PACKAGE_TESTS} WORKAREA BACKGROUND "#336699")
  set_property(TEST ${kind} APPEND PROPERTY FIXTURES_REQUIRED windows_packages)
endforeach()
foreach(test installer resources)
  set_property(TEST ${test} APPEND PROPERTY ENVIRONMENT "RUVELKA_WINE_INSTALLER=${package}.exe")
endforeach()
# The installer's version resource is read from the packages.
set_property(TEST resources APPEND PROPERTY FIXTURES_REQUIRED windows_packages)
set_property(TEST zip APPEND PROPERTY ENVIRONMENT "RUVELKA_WINE_ZIP=${package}.zip")
# Both read the licence back from what they installed or unpacked.
set_property(TEST installer zip APPEND PROPERTY ENVIRONMENT "RUVELKA_LICENSE=${PROJECT_SOURCE_DIR}/LICENSE")

# What the ZIP holds beside the program, and how Windows may harden the program.
add_test(NAME zip_contents
  COMMAND ${CMAKE_CURRENT_SOURCE_DIR}/packaging/zip_contents_test.sh ${package}.zip
    ${PROJECT_SOURCE_DIR}/LICENSE ${PROJECT_SOURCE_DIR}/packaging/debian/copyright ${PROJECT_VERSION})
set_tests_properties(zip_contents PROPERTIES FIXTURES_REQUIRED windows_packages)

# A second build from a clone elsewhere makes the same ZIP and installer.
add_test(NAME zip_installer_reproducible
  COMMAND ${CMAKE_CURRENT_SOURCE_DIR}/packaging/rebuild_test.sh ${PROJECT_SOURCE_DIR} windows
    ${PROJECT_BINARY_DIR}/rebuild-test ${package}.zip ${package}.exe)
set_tests_properties(zip_installer_reproducible PROPERTIES FIXTURES_REQUIRED windows_packages TIMEOUT 1200)
