# The Linux program loads GTK only for the settings dialog and the fatal report.
if(NOT WIN32)
  add_test(NAME e2e_linux_gtk_module
    COMMAND bash ${CMAKE_CURRENT_LIST_DIR}/linux_gtk_module.sh $<TARGET_FILE:zenthor3d>)
  set_tests_properties(e2e_linux_gtk_module PROPERTIES LABELS e2e TIMEOUT 300)
endif()
