# The X11 back end's rules that need no X server.
if(NOT WIN32)
  add_executable(x11_input_test ${CMAKE_CURRENT_LIST_DIR}/x11_input_test.cpp)
  zenthor_target(x11_input_test)
  zenthor_link_core(x11_input_test)
  target_link_libraries(x11_input_test PRIVATE GTest::gtest_main)
  gtest_discover_tests(x11_input_test PROPERTIES LABELS unit)
endif()
