# The sound system, samples, the cache and the ambient scheduler over the fake device.
zenthor_test(sound_test
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/sound_sample_test.cpp
          ${CMAKE_CURRENT_LIST_DIR}/sound_system_test.cpp
          ${CMAKE_CURRENT_LIST_DIR}/sound_scheduler_test.cpp)

# The sound e2e's verdict on a recording, over synthetic recordings.
zenthor_test(sound_recording_check_test
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/sound_recording_check_test.cpp)
