# The sound system, samples, the cache and the ambient scheduler over the fake device.
add_executable(sound_test
  ${CMAKE_CURRENT_LIST_DIR}/sound_sample_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/sound_system_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/sound_scheduler_test.cpp)
zenthor_target(sound_test)
zenthor_link_core(sound_test)
target_link_libraries(sound_test PRIVATE GTest::gtest_main)
gtest_discover_tests(sound_test PROPERTIES LABELS unit)
