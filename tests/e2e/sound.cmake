# What the real programs play, recorded through their real audio paths and checked
# against the pack's loop; and that both run on silently without any sound device.
if(NOT WIN32)
  add_executable(sound_recording_check ${CMAKE_CURRENT_LIST_DIR}/sound_recording_check.cpp)
  zenthor_target(sound_recording_check)
  zenthor_link_core(sound_recording_check)

  add_test(NAME sound_linux_e2e
    COMMAND bash ${CMAKE_CURRENT_LIST_DIR}/sound_e2e.sh linux $<TARGET_FILE:zenthor3d>
            $<TARGET_FILE:sound_recording_check> ${ZENTHOR_PACK_FILE})
  add_test(NAME sound_wine_e2e
    COMMAND bash ${CMAKE_CURRENT_LIST_DIR}/sound_e2e.sh wine ${ZENTHOR_WIN_BUILD}/programs/Zenthor3D.scr
            $<TARGET_FILE:sound_recording_check> ${ZENTHOR_PACK_FILE})
  set_tests_properties(sound_linux_e2e sound_wine_e2e PROPERTIES LABELS e2e TIMEOUT 600 SKIP_RETURN_CODE 77)
endif()
