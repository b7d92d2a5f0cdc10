# libFuzzer target for the WAV reader and sample loading. Only in the clang fuzz build.
if(ZENTHOR_FUZZ)
  add_executable(fuzz_wav ${CMAKE_CURRENT_LIST_DIR}/sound_fuzz_wav.cpp)
  zenthor_target(fuzz_wav)
  target_compile_options(fuzz_wav PRIVATE -fsanitize=fuzzer)
  target_link_options(fuzz_wav PRIVATE -fsanitize=fuzzer)
  zenthor_link_core(fuzz_wav)
endif()
