# The tree `make install` makes from this build, checked with the tools that read it.
if(TARGET zenthor3d)
  add_test(NAME e2e_linux_install
    COMMAND bash ${CMAKE_CURRENT_LIST_DIR}/linux_install.sh ${CMAKE_BINARY_DIR})
  set_tests_properties(e2e_linux_install PROPERTIES LABELS e2e TIMEOUT 600)
endif()
