# Install rules of the Linux program (`make install PREFIX=... DESTDIR=...`): the
# program where XScreenSaver looks for its hacks with a bin/ link for the saver and
# dialog modes, its GTK module, the daemon's settings description, the desktop entry of the
# xfce4 and MATE screen savers, the man page and the help pages. The help pages are
# also copied into the build tree at the place the program looks for them, so a
# program run from the build tree finds its own.
set(ZENTHOR_HELP_PAGES
  ${PROJECT_SOURCE_DIR}/res/help/index.html
  ${PROJECT_SOURCE_DIR}/res/help/install.html
  ${PROJECT_SOURCE_DIR}/res/help/settings.html)
set(help_build_dir ${CMAKE_BINARY_DIR}/share/doc/zenthor3d)
set(help_copies)
foreach(page ${ZENTHOR_HELP_PAGES})
  get_filename_component(name ${page} NAME)
  add_custom_command(OUTPUT ${help_build_dir}/${name}
    COMMAND ${CMAKE_COMMAND} -E copy ${page} ${help_build_dir}/${name}
    DEPENDS ${page} VERBATIM)
  list(APPEND help_copies ${help_build_dir}/${name})
endforeach()
add_custom_target(zenthor_help_pages ALL DEPENDS ${help_copies})

set(ZENTHOR_INSTALLED_PROGRAM "${CMAKE_INSTALL_PREFIX}/libexec/xscreensaver/zenthor3d")
configure_file(${PROJECT_SOURCE_DIR}/res/linux/zenthor3d.desktop.in
  ${CMAKE_BINARY_DIR}/zenthor3d.desktop @ONLY)

install(TARGETS zenthor3d RUNTIME DESTINATION libexec/xscreensaver)
# The GTK module of the dialog and the report box, where the program looks for it
# (PREFIX/libexec/xscreensaver/../../lib/zenthor3d).
if(TARGET zenthor3d_gtk)
  install(TARGETS zenthor3d_gtk LIBRARY DESTINATION lib/zenthor3d)
endif()
install(CODE "
  file(MAKE_DIRECTORY \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/bin\")
  file(CREATE_LINK ../libexec/xscreensaver/zenthor3d \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/bin/zenthor3d\" SYMBOLIC)
  message(STATUS \"Installing: \$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/bin/zenthor3d -> ../libexec/xscreensaver/zenthor3d\")
")
install(FILES ${PROJECT_SOURCE_DIR}/res/linux/zenthor3d.xml DESTINATION share/xscreensaver/config)
install(FILES ${CMAKE_BINARY_DIR}/zenthor3d.desktop DESTINATION share/applications/screensavers)
install(FILES ${PROJECT_SOURCE_DIR}/res/linux/zenthor3d.6 DESTINATION share/man/man6)
install(FILES ${ZENTHOR_HELP_PAGES} DESTINATION share/doc/zenthor3d)
