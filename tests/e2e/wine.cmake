# Zenthor3D.scr end to end under Wine on a private Xvfb. The Windows programs come
# from the cross build (ZENTHOR_WIN_BUILD, the Makefile's build/win by default);
# screenshots land in wine-e2e/ of this build directory. The X probe of the Linux
# suite adds display modes and reads the cursor; the preview bitmap is the one the
# programs embed.
if(NOT WIN32 AND TARGET linux_saver_x_probe)
  add_test(NAME wine_saver
    COMMAND bash ${CMAKE_CURRENT_LIST_DIR}/wine_suite.sh ${ZENTHOR_WIN_BUILD}/programs ${CMAKE_BINARY_DIR}/wine-e2e
            $<TARGET_FILE:linux_saver_x_probe> ${ZENTHOR_PREVIEW_BMP})
  set_tests_properties(wine_saver PROPERTIES LABELS e2e TIMEOUT 1200)
endif()
# The installer (Zenthor3D-<version>-setup.exe of the cross build) under Wine in a fresh
# prefix: install, the installed saver, uninstall, reinstalls. Reports in wine-install/.
if(NOT WIN32)
  add_test(NAME wine_install
    COMMAND bash ${CMAKE_CURRENT_LIST_DIR}/wine_install.sh ${ZENTHOR_WIN_BUILD} ${CMAKE_BINARY_DIR}/wine-install)
  set_tests_properties(wine_install PROPERTIES LABELS e2e TIMEOUT 1200)
endif()
