# The pictures of the README's first-use guide, drawn from the program's own
# screen model (make screenshots), and the test that they are up to date.
pkg_check_modules(VY_CAIRO REQUIRED IMPORTED_TARGET cairo)
add_executable(vinylary_screenshots
  ${CMAKE_SOURCE_DIR}/tools/screens/main.cpp
  ${CMAKE_SOURCE_DIR}/tools/screens/guide.cpp
  ${CMAKE_SOURCE_DIR}/tools/screens/screen_picture.cpp)
target_include_directories(vinylary_screenshots PRIVATE ${CMAKE_SOURCE_DIR}/tools)
target_link_libraries(vinylary_screenshots PRIVATE vinylary_core PkgConfig::VY_CAIRO)
add_dependencies(vinylary_screenshots vinylary_data)
if(VY_TESTS)
  add_test(NAME guide.pictures_are_current
           COMMAND vinylary_screenshots --check ${CMAKE_SOURCE_DIR}/doc/screens ${CMAKE_SOURCE_DIR}/README.md)
endif()
