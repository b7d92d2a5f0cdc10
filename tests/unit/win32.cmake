# The Windows back end's portable rules, built on the host from their own sources.
zenthor_test(win32_test
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/win32_help_test.cpp ${PROJECT_SOURCE_DIR}/platform/win32/help_file.cpp)
