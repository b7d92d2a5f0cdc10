# The Debian package (`make package`, or the `package` target of a host build):
# zenthor3d_<version>_amd64.deb made by CPack from the install rules, with every
# path under /usr whatever prefix the build was configured with. Its dependencies
# come from the binaries (dpkg-shlibdeps); binaries are stripped.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME zenthor3d)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "Korvello Software")
set(CPACK_PACKAGE_CONTACT "Korvello Software <zenthor3d@korvello.example>")
# Installed with DESTDIR into the staging folder, so that CMAKE_INSTALL_PREFIX is
# /usr while the install rules run and the desktop entry names /usr's program.
set(CPACK_SET_DESTDIR ON)
set(CPACK_INSTALL_PREFIX /usr)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
  OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "3D screen saver of a candle-lit night desk")
set(CPACK_PACKAGE_DESCRIPTION "A wooden desk late at night: books, a skull, calipers and a quill,
and a copper bowl of rippling liquid that bubbles, sparkles and steams,
lit by one burning candle. Behind the desk a fog sky drifts in changing
colours over the moon and a ring of trees, and the view sways slowly in
front of it, with a background sound, birdsong and far-off thunder.
.
It runs as a hack of XScreenSaver (listed in xscreensaver-settings with
its options and a preview) and as a theme of MATE's screen saver, and has
a settings dialog and a full-screen mode of its own.")

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION x11)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_COMPRESSION_TYPE xz)
include(CPack)
