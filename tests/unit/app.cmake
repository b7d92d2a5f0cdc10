# Every settings rule, against the in-memory registry and the real Linux key file store.
zenthor_test(app_settings_test SOURCES ${CMAKE_CURRENT_LIST_DIR}/app_settings_test.cpp)

# Start-up, the mode table and the fatal report: the real modes over fakes of the
# platform services, each mode seen through its first call to them.
zenthor_test(app_startup_test SOURCES ${CMAKE_CURRENT_LIST_DIR}/app_startup_test.cpp)

# The run request's policy and the setting replacements it carries.
zenthor_test(app_run_request_test SOURCES ${CMAKE_CURRENT_LIST_DIR}/app_run_request_test.cpp)
