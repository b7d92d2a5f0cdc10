# The Linux program's command line, run options and embedded report.
if(NOT WIN32)
  add_executable(linux_program_test ${CMAKE_CURRENT_LIST_DIR}/linux_program_test.cpp)
  zenthor_target(linux_program_test)
  zenthor_link_core(linux_program_test)
  target_link_libraries(linux_program_test PRIVATE GTest::gtest_main)
  gtest_discover_tests(linux_program_test PROPERTIES LABELS unit)
endif()
