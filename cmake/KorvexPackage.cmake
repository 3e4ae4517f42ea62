# `cpack -G DEB` in a Release tree builds korvexlink_VERSION_ARCH.deb from the install rules.
# Its library dependencies are computed from the binaries (dpkg-shlibdeps); what the programs
# load at run time without linking it (Qt's platform plugins, the fonts they draw with) is named.
set(KORVEX_PACKAGE_MAINTAINER
    "KorvexLink maintainers <maintainers@users.noreply.c-seed-c6edeb1a.example>"
    CACHE STRING "Maintainer field of the Debian package")

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME korvexlink)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "KorvexLink developers")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY
    "editor and remote control for digital loudspeaker processors")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${KORVEX_PACKAGE_MAINTAINER}")
set(CPACK_DEBIAN_PACKAGE_SECTION sound)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "qt6-qpa-plugins")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "fonts-liberation, fonts-dejavu-core")
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION
    "editor and remote control for digital loudspeaker processors
 KorvexLink reads and edits the settings of digital loudspeaker processors with
 2/4, 2/6, 3/6 and 4/8 inputs and outputs over a serial port or over TCP to the
 processor's wireless module, and keeps programs and banks in files.
 .
 The package holds the desktop application, korvexlink-cli for backups and
 scripted transfers, and korvexlink-sim, a virtual processor.")
include(CPack)
