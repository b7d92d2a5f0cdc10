# The real Linux program under its own Xvfb, driven with xdotool. Screenshots land in
# the build tree (tests/linux_saver_shots) for a look.
if(TARGET zenthor3d)
  find_package(X11 REQUIRED)
  find_package(PkgConfig REQUIRED)
  pkg_check_modules(ZPROBE_GIO REQUIRED IMPORTED_TARGET gio-2.0)
  add_executable(linux_saver_x_probe ${CMAKE_CURRENT_LIST_DIR}/linux_saver_x_probe.cpp)
  zenthor_target(linux_saver_x_probe)
  target_link_libraries(linux_saver_x_probe PRIVATE X11::X11 X11::Xrandr X11::Xfixes X11::Xtst PkgConfig::ZPROBE_GIO)
  add_test(NAME e2e_linux_saver
    COMMAND bash ${CMAKE_CURRENT_LIST_DIR}/linux_saver.sh $<TARGET_FILE:zenthor3d>
            ${CMAKE_CURRENT_BINARY_DIR}/linux_saver_shots $<TARGET_FILE:linux_saver_x_probe> ${ZENTHOR_PREVIEW_BMP})
  set_tests_properties(e2e_linux_saver PROPERTIES LABELS e2e TIMEOUT 1200)
endif()
