# The WAV reader and sample loading under any bytes.
zenthor_fuzz_target(wav ${CMAKE_CURRENT_LIST_DIR}/sound_fuzz_wav.cpp)
