# The Debian package: `cpack -G DEB` in the build folder (scripts/package.sh does it from a fresh
# release build) writes rovanta_<version>_amd64.deb from what the install rules put in /usr.
set(CPACK_PACKAGE_NAME rovanta)
set(CPACK_PACKAGE_VENDOR Rovanta)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT "${ROVANTA_MAINTAINER}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "two endless mini-games sharing one coin purse")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
# The package holds the install rules' files only, never the build's own.
set(CPACK_SOURCE_IGNORE_FILES "/build.*/;/dist/;/\\\\.git/")

set(CPACK_DEBIAN_PACKAGE_NAME rovanta)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${ROVANTA_MAINTAINER}")
# The libraries it links (SDL2 and its family, Box2D, FriBidi, SQLite, fontconfig) come from
# dpkg-shlibdeps; the fonts it draws every language with are named here.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS
    "fonts-noto-core, fonts-droid-fallback | fonts-noto-cjk | fonts-wqy-microhei")
# The long description under the summary; CPack indents it and marks the empty lines as Debian wants.
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION "Rovanta is a casual game of two endless runs that share their coins.

In Drive an amphibious hopper races along a road that never ends: jump
over walls and stones, jump again in the air, dive through the water, and
score a point for every obstacle left behind. In Ferry a ferry rides the
waves while soft bubbles fall; every bubble that lands anywhere but on the
deck bursts and scores.

Coins buy new colours for the hopper and did-you-know facts in the shop,
a gift wheel turns every six hours, and a local leaderboard keeps the best
scores. In Arabic, Chinese, English, French, Hindi, Russian and Ukrainian.")
set(CPACK_DEBIAN_COMPRESSION_TYPE xz)
set(CPACK_GENERATOR DEB)
include(CPack)
