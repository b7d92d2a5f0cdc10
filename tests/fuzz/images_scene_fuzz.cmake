# libFuzzer targets for the TGA decoder, the JPEG decoder and the scene loader. Built
# only in the clang fuzz build (scripts/run-fuzz.sh configures it), never in the others.
if(ZENTHOR_FUZZ)
  # The fuzz build uses another compiler than the gate builds: its warnings in the
  # rest of the tree must not stop the fuzzers from building.
  foreach(lib zplatform zbase zresources zdisplay zscene zrender zsound zdialog zapp
              zplatform_${ZENTHOR_PLATFORM} zgl_harness zrender_support)
    if(TARGET ${lib})
      target_compile_options(${lib} PRIVATE -Wno-error)
    endif()
  endforeach()
  # A few bytes of JPEG can claim a picture of 8192 x 8192 that is then decoded in
  # full; a lower ceiling on pixel memory keeps each run short in this build only.
  target_compile_definitions(zplatform PRIVATE "ZENTHOR_MAX_PIXELS=(uint64_t(1) << 20)")
  foreach(name tga jpeg scene)
    add_executable(fuzz_${name} ${CMAKE_CURRENT_LIST_DIR}/images_scene_fuzz_${name}.cpp)
    zenthor_target(fuzz_${name})
    target_compile_options(fuzz_${name} PRIVATE -fsanitize=fuzzer)
    target_link_options(fuzz_${name} PRIVATE -fsanitize=fuzzer)
  endforeach()
  target_link_libraries(fuzz_scene PRIVATE zgl_harness)
  foreach(name tga jpeg scene)
    zenthor_link_core(fuzz_${name})
  endforeach()
endif()
