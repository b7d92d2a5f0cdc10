# The foundation's unit tests.
# Core pieces against fakes, plus the real Linux key file store.
add_executable(foundation_test
  ${CMAKE_CURRENT_LIST_DIR}/foundation_base_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/foundation_clock_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/foundation_marker_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/foundation_pack_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/foundation_settings_test.cpp)
zenthor_target(foundation_test)
zenthor_link_core(foundation_test)
target_link_libraries(foundation_test PRIVATE GTest::gtest_main)
gtest_discover_tests(foundation_test PROPERTIES LABELS unit)

# Start-up is built on its own with recording stand-ins for the modes and the
# platform, so the mode table can be watched without any real mode.
add_executable(foundation_app_test
  ${CMAKE_CURRENT_LIST_DIR}/foundation_app_test.cpp
  ${PROJECT_SOURCE_DIR}/app/saver_app.cpp
  ${PROJECT_SOURCE_DIR}/app/run_options.cpp
  ${PROJECT_SOURCE_DIR}/app/settings_store.cpp
  ${PROJECT_SOURCE_DIR}/base/random.cpp
  ${PROJECT_SOURCE_DIR}/base/settings.cpp
  ${PROJECT_SOURCE_DIR}/base/trail.cpp
  ${PROJECT_SOURCE_DIR}/resources/pack.cpp
  ${PROJECT_SOURCE_DIR}/platform/services.cpp)
zenthor_target(foundation_app_test)
target_link_libraries(foundation_app_test PRIVATE GTest::gtest_main)
gtest_discover_tests(foundation_app_test PROPERTIES LABELS unit)
