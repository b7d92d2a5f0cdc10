# The Linux program runs Mesa's software rasteriser with four threads unless told otherwise.
if(NOT WIN32)
  add_test(NAME e2e_linux_rasteriser_threads
    COMMAND bash ${CMAKE_CURRENT_LIST_DIR}/linux_rasteriser_threads.sh $<TARGET_FILE:zenthor3d>)
  set_tests_properties(e2e_linux_rasteriser_threads PROPERTIES LABELS e2e TIMEOUT 300)
endif()
