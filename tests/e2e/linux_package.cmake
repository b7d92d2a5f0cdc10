# The Debian package made from this build by CPack, into the build tree; its
# contents and lintian's verdict; then, where the test may change /usr (as root),
# the package installed for real, tried in XScreenSaver's settings program and in
# MATE's screen saver, and removed again. Screenshots land in the build tree
# (tests/linux_package_shots) for a look.
if(TARGET zenthor3d)
  set(package_dir ${CMAKE_CURRENT_BINARY_DIR}/linux_package)
  set(package_file ${package_dir}/zenthor3d_${PROJECT_VERSION}_amd64.deb)
  add_test(NAME e2e_linux_package_build
    COMMAND ${CMAKE_CPACK_COMMAND} --config ${CMAKE_BINARY_DIR}/CPackConfig.cmake -B ${package_dir})
  set_tests_properties(e2e_linux_package_build PROPERTIES
    LABELS e2e TIMEOUT 600 FIXTURES_SETUP zenthor_deb)
  add_test(NAME e2e_linux_package
    COMMAND bash ${CMAKE_CURRENT_LIST_DIR}/linux_package.sh ${package_file} ${PROJECT_VERSION})
  set_tests_properties(e2e_linux_package PROPERTIES
    LABELS e2e TIMEOUT 600 FIXTURES_REQUIRED zenthor_deb)
  # Waits up to 15 minutes for other runs' use of /usr, then needs about two.
  add_test(NAME e2e_linux_package_hosts
    COMMAND bash ${CMAKE_CURRENT_LIST_DIR}/linux_package_hosts.sh ${package_file}
            ${CMAKE_CURRENT_BINARY_DIR}/linux_package_shots)
  set_tests_properties(e2e_linux_package_hosts PROPERTIES
    LABELS e2e TIMEOUT 2400 SKIP_RETURN_CODE 77 FIXTURES_REQUIRED zenthor_deb)
endif()
