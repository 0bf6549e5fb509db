# The Debian package: `cpack -G DEB` in a build tree configured with -DCMAKE_INSTALL_PREFIX=/usr
# packs what `cmake --install` puts there.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME talverk-setup)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT "Talverk Setup developers <setup@talverk.org>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "configure Talverk magnetic stripe card readers")
set(CPACK_PACKAGE_DESCRIPTION
    "A Talverk card reader sits on a PC's PS/2 keyboard line and types every swiped
card as keystrokes; its settings EEPROM says how. talverk-setup edits every
setting in a window, saves and loads settings files, and writes them to or
reads them from the reader through the PC's keyboard controller, by way of a
small helper started through pkexec.

talverk-setup-sim is the same window on a simulated reader, for practice
without hardware; talverk-cli creates, checks, shows and compares settings
files and transfers them from the command line. The Ansible collection
talverk.reader keeps the readers of many PCs on one settings file.")
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Found at run time, so no library brings it: pkexec starts the port helper.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "pkexec")
# The collection talverk.reader runs under it.
set(CPACK_DEBIAN_PACKAGE_SUGGESTS "ansible-core")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)

# The programs and the polkit action name the helper by its path under the configured prefix.
set(CPACK_TALVERK_INSTALL_PREFIX ${CMAKE_INSTALL_PREFIX})
set(CPACK_PROJECT_CONFIG_FILE ${CMAKE_CURRENT_LIST_DIR}/PackagePrefixCheck.cmake)

include(CPack)
