# Install rules of the Linux program (`make install PREFIX=... DESTDIR=...`): the
# program where XScreenSaver looks for its hacks with a bin/ link for the saver and
# dialog modes, its GTK module, the daemon's settings description, the desktop entry
# of the xfce4 and MATE screen savers, the man page, the help pages, the copyright
# file and the changelog. The help pages are also copied into the build tree at the
# place the program looks for them, so a program run from the build tree finds its own.
set(ZENTHOR_HELP_PAGES
  ${PROJECT_SOURCE_DIR}/packaging/help/index.html
  ${PROJECT_SOURCE_DIR}/packaging/help/install.html
  ${PROJECT_SOURCE_DIR}/packaging/help/settings.html)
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

# The man page (generated) and the changelog go in gzipped (-n: no name or time stamp, so two
# builds give the same bytes).
set(ZENTHOR_CHANGELOG ${CMAKE_BINARY_DIR}/changelog)
configure_file(${PROJECT_SOURCE_DIR}/packaging/linux/changelog.in ${ZENTHOR_CHANGELOG} @ONLY)
set(zipped)
foreach(page ${ZENTHOR_MAN_PAGE} ${ZENTHOR_CHANGELOG})
  get_filename_component(name ${page} NAME)
  add_custom_command(OUTPUT ${CMAKE_BINARY_DIR}/${name}.gz
    COMMAND gzip -9 -n -c ${page} > ${CMAKE_BINARY_DIR}/${name}.gz
    DEPENDS ${page})
  list(APPEND zipped ${CMAKE_BINARY_DIR}/${name}.gz)
endforeach()
add_custom_target(zenthor_zipped_docs ALL DEPENDS ${zipped})
# The man page is made by zenthor_option_docs first (cmake/option_docs.cmake).
add_dependencies(zenthor_zipped_docs zenthor_option_lists)

install(TARGETS zenthor3d RUNTIME DESTINATION libexec/xscreensaver)
# The GTK module of the dialog and the report box, where the program looks for it
# (PREFIX/libexec/xscreensaver/../../lib/zenthor3d).
if(TARGET zenthor3d_gtk)
  install(TARGETS zenthor3d_gtk LIBRARY DESTINATION lib/zenthor3d)
endif()
# The folders that the code steps below write into are made by install() itself, with the
# default folder permissions whatever the umask (the package's bytes do not depend on it).
install(DIRECTORY DESTINATION bin)
install(DIRECTORY DESTINATION share/applications/screensavers)
install(CODE "
  file(CREATE_LINK ../libexec/xscreensaver/zenthor3d \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/bin/zenthor3d\" SYMBOLIC)
  message(STATUS \"Installing: \$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/bin/zenthor3d -> ../libexec/xscreensaver/zenthor3d\")
")
install(FILES ${ZENTHOR_OPTION_XML} DESTINATION share/xscreensaver/config)
# The desktop entry names the program by its full path, so it is written at install
# time for the prefix of that install (`make install PREFIX=...`, `cmake --install
# --prefix`, or /usr in the package).
install(CODE "
  set(ZENTHOR_INSTALLED_PROGRAM \"\${CMAKE_INSTALL_PREFIX}/libexec/xscreensaver/zenthor3d\")
  set(entry \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/share/applications/screensavers/zenthor3d.desktop\")
  configure_file(\"${PROJECT_SOURCE_DIR}/packaging/linux/zenthor3d.desktop.in\" \"\${entry}\" @ONLY
    FILE_PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ)
  message(STATUS \"Installing: \${entry}\")
")
install(FILES ${CMAKE_BINARY_DIR}/zenthor3d.6.gz DESTINATION share/man/man6)
install(FILES ${ZENTHOR_HELP_PAGES} DESTINATION share/doc/zenthor3d)
install(FILES ${PROJECT_SOURCE_DIR}/packaging/linux/copyright ${CMAKE_BINARY_DIR}/changelog.gz
  DESTINATION share/doc/zenthor3d)
