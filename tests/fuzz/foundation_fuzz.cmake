# libFuzzer targets for the pack image parser and the Linux settings key file reader.
# Only in the clang fuzz build.
if(ZENTHOR_FUZZ)
  foreach(name pack keyfile)
    add_executable(fuzz_${name} ${CMAKE_CURRENT_LIST_DIR}/foundation_fuzz_${name}.cpp)
    zenthor_target(fuzz_${name})
    target_compile_options(fuzz_${name} PRIVATE -fsanitize=fuzzer)
    target_link_options(fuzz_${name} PRIVATE -fsanitize=fuzzer)
    zenthor_link_core(fuzz_${name})
  endforeach()
endif()
