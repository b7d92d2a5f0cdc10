# The saver run is built on its own against recording stand-ins (the drawer's
# header included from saver_run_fakes/ first), so it links nothing of the real
# windows, drawer or sound.
add_executable(saver_run_test
  ${CMAKE_CURRENT_LIST_DIR}/saver_run_test.cpp
  ${PROJECT_SOURCE_DIR}/app/saver_run.cpp
  ${PROJECT_SOURCE_DIR}/app/run_options.cpp
  ${PROJECT_SOURCE_DIR}/display/frame_pacer.cpp
  ${PROJECT_SOURCE_DIR}/display/frame_clock.cpp
  ${PROJECT_SOURCE_DIR}/base/settings.cpp
  ${PROJECT_SOURCE_DIR}/base/trail.cpp)
target_include_directories(saver_run_test BEFORE PRIVATE ${CMAKE_CURRENT_LIST_DIR}/saver_run_fakes)
zenthor_target(saver_run_test)
target_link_libraries(saver_run_test PRIVATE GTest::gtest_main)
gtest_discover_tests(saver_run_test PROPERTIES LABELS unit)
