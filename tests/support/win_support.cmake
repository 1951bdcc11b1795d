# What the Windows suites use to see and drive the desktop from inside the
# test program: the screen helpers on USER and GDI, the environment, the modal
# driver, the resolution, and the native window behind a handle. Included from windows.cmake.
find_package(Threads REQUIRED)

# The other program whose window the foreground tests switch to; the support
# library starts it from beside the test program.
add_executable(foreign_window WIN32 ${CMAKE_CURRENT_LIST_DIR}/foreign_window_win.cpp)
target_link_options(foreign_window PRIVATE -municode)

add_library(win_support STATIC
  ${CMAKE_CURRENT_LIST_DIR}/modal_driver.cpp
  ${CMAKE_CURRENT_LIST_DIR}/monitors_win32.cpp
  ${CMAKE_CURRENT_LIST_DIR}/x_env.cpp
  ${CMAKE_CURRENT_LIST_DIR}/screen_win32.cpp)
target_include_directories(win_support PUBLIC ${PROJECT_SOURCE_DIR})
# The suites use gmock's matchers as headers only, as on Linux, where the
# system's headers are on the path; the cross build makes no gmock library.
target_include_directories(win_support SYSTEM PUBLIC /usr/src/googletest/googlemock/include)
target_link_libraries(win_support PUBLIC Threads::Threads user32 gdi32)
add_dependencies(win_support foreign_window)
if(TARGET ruvelka_platform)
  target_link_libraries(win_support PUBLIC ruvelka_platform)
endif()
