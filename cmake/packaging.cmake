# The Debian package (make package): what "cmake --install" installs, under /usr, with
# the Debian packages it needs. The libraries it links come from dpkg-shlibdeps (Debian
# package dpkg-dev); Qt's X11 platform plugin is loaded at run time, so it is named.
set(CALEND_PACKAGE_CONTACT "QUORVAN <calendario@quorvan.com.br>" CACHE STRING
    "The Debian package's maintainer: a name and an e-mail address")

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME calendario-quorvan)
set(CPACK_PACKAGE_VENDOR QUORVAN)
set(CPACK_PACKAGE_CONTACT "${CALEND_PACKAGE_CONTACT}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY
    "Calendar, notes, web sites, programs and annotations in one window")
string(CONCAT CPACK_PACKAGE_DESCRIPTION
    "A personal organizer in one small window: a month calendar, a notes pad, two\n"
    "one-click launch lists, one of web sites and one of programs, documents and data\n"
    "files, and titled multi-line annotations. The interface is in Brazilian Portuguese.")
set(CPACK_PACKAGE_HOMEPAGE_URL "https://${CALEND_MAKER_HOST}/")
# The install runs with DESTDIR and this prefix, so the menu entry names /usr/bin.
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "qt6-qpa-plugins")
# Qt's own texts in Portuguese; Qt's Wayland platform, for a session without X.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "qt6-translations-l10n, qt6-wayland")

include(CPack)
