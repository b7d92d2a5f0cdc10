# The real Linux program's start-up and memory floor, measured by a preloaded probe
# (tests/bench/linux_startup.sh, run by the bench entry bench_render_program).
if(NOT WIN32)
  add_library(zenthor_startup_probe MODULE ${CMAKE_CURRENT_LIST_DIR}/startup_probe.cpp)
  zenthor_target(zenthor_startup_probe)
  target_link_libraries(zenthor_startup_probe PRIVATE ${CMAKE_DL_LIBS})
  set_target_properties(zenthor_startup_probe PROPERTIES PREFIX "" OUTPUT_NAME "startup_probe")
endif()
