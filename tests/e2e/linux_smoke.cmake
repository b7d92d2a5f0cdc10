# The Linux program end to end: it starts and ends, and a pack that does not load
# ends in the fatal report. The broken-pack program is the real one with a bad image.
if(NOT WIN32)
  add_executable(zenthor3d_broken_pack
    ${PROJECT_SOURCE_DIR}/programs/linux/main.cpp
    ${CMAKE_CURRENT_LIST_DIR}/linux_smoke_broken_pack.cpp)
  zenthor_target(zenthor3d_broken_pack)
  target_link_libraries(zenthor3d_broken_pack PRIVATE zcommand_line)
  zenthor_link_core(zenthor3d_broken_pack)
  add_test(NAME linux_smoke
    COMMAND bash ${CMAKE_CURRENT_LIST_DIR}/linux_smoke.sh
            $<TARGET_FILE:zenthor3d> $<TARGET_FILE:zenthor3d_broken_pack>)
  set_tests_properties(linux_smoke PROPERTIES LABELS e2e TIMEOUT 300)
endif()
