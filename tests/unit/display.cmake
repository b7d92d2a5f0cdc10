# The frame clock over a fake time source, the step ticker, the display mode list,
# the rules that end a saver run, and the windows' steps over a recording window system.
zenthor_test(display_test
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/display_clock_test.cpp
          ${CMAKE_CURRENT_LIST_DIR}/display_saver_input_test.cpp
          ${CMAKE_CURRENT_LIST_DIR}/display_windows_test.cpp)
