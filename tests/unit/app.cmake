# Every settings rule, against the in-memory registry and the real Linux key file store.
zenthor_test(app_settings_test SOURCES ${CMAKE_CURRENT_LIST_DIR}/app_settings_test.cpp)

# Start-up is built on its own with recording stand-ins for the modes and the
# platform, so the mode table can be watched without any real mode.
zenthor_test(app_startup_test NO_CORE
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/app_startup_test.cpp
          ${PROJECT_SOURCE_DIR}/app/saver_app.cpp
          ${PROJECT_SOURCE_DIR}/app/run_options.cpp
          ${PROJECT_SOURCE_DIR}/app/settings_store.cpp
          ${PROJECT_SOURCE_DIR}/base/random.cpp
          ${PROJECT_SOURCE_DIR}/base/settings.cpp
          ${PROJECT_SOURCE_DIR}/base/trail.cpp
          ${PROJECT_SOURCE_DIR}/resources/pack.cpp
          ${PROJECT_SOURCE_DIR}/platform/services.cpp)

# The saver run against service fakes for the windows, the display mode, the pump,
# the clock and the system's saver flag. The drawer's, the sound's and the
# application object's other members are the test's own recording stand-ins: the
# run links the real window classes and services, but nothing of the real drawer,
# sound or start-up.
zenthor_test(app_saver_run_test NO_CORE
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/app_saver_run_test.cpp
          ${PROJECT_SOURCE_DIR}/app/saver_run.cpp
          ${PROJECT_SOURCE_DIR}/app/run_options.cpp
          ${PROJECT_SOURCE_DIR}/app/system_saver.cpp
  LIBS zrender)
