# The Linux program under Debian's XScreenSaver daemon, two embedded copies side by
# side, and a dialog change made while an embedded run is active. Screenshots land
# in the build tree (tests/linux_daemon_shots) for a look.
if(TARGET zenthor3d)
  add_test(NAME e2e_linux_daemon
    COMMAND bash ${CMAKE_CURRENT_LIST_DIR}/linux_daemon.sh $<TARGET_FILE:zenthor3d>
            ${CMAKE_CURRENT_BINARY_DIR}/linux_daemon_shots)
  set_tests_properties(e2e_linux_daemon PROPERTIES LABELS e2e TIMEOUT 600)
endif()
