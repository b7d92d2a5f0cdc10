# The clang libFuzzer build (scripts/run-fuzz.sh configures it); the other builds
# have no fuzz targets.
if(ZENTHOR_FUZZ)
  # This build uses another compiler than the gate builds: its warnings in the rest
  # of the tree must not stop the fuzzers from building.
  foreach(lib zplatform zbase zresources zdisplay zscene zrender zsound zdialog zapp
              zplatform_${ZENTHOR_PLATFORM} zgl_harness zrender_support zrender_offscreen)
    if(TARGET ${lib})
      target_compile_options(${lib} PRIVATE -Wno-error)
    endif()
  endforeach()
  # A few bytes of JPEG can claim a picture of 8192 x 8192 that is then decoded in
  # full; a lower ceiling on pixel memory keeps each run short in this build only.
  target_compile_definitions(zplatform PRIVATE "ZENTHOR_MAX_PIXELS=(uint64_t(1) << 20)")
endif()

# One libFuzzer program, fuzz_<name>, linked with LIBS and the core. Its seeds are
# tests/fuzz/seeds/<name>/.
function(zenthor_fuzz_target name source)
  if(NOT ZENTHOR_FUZZ)
    return()
  endif()
  add_executable(fuzz_${name} ${source})
  zenthor_target(fuzz_${name})
  target_compile_options(fuzz_${name} PRIVATE -fsanitize=fuzzer)
  target_link_options(fuzz_${name} PRIVATE -fsanitize=fuzzer)
  target_link_libraries(fuzz_${name} PRIVATE ${ARGN})
  zenthor_link_core(fuzz_${name})
endfunction()
