# SPDX-License-Identifier: GPL-3.0-or-later
# Installing Vantrel as a desktop application, and its Debian package.
#
# Included once from the top-level CMakeLists.txt, after the application's
# targets. It generates the version header the program reads, builds the
# desktop files (packaging/), lays out the install tree with GNUInstallDirs:
#
#   bin/vantrel                                     the program
#   share/vantrel/prop.yop                          the element data
#   share/applications/<app id>.desktop             the desktop entry
#   share/icons/hicolor/{scalable,NxN}/apps/<app id>.{svg,png}
#   share/metainfo/<app id>.metainfo.xml            the AppStream metadata
#   share/man/man1/vantrel.1.gz                     the manual page
#   share/doc/vantrel/README.md                     the user's guide, in French
#   share/doc/vantrel/data/README.md                the data's sources and conventions
#   share/doc/vantrel/{copyright,changelog.gz}      the package's copyright and changelog
#
# and sets up CPack so that `cpack -G DEB` (the Makefile's `make package`)
# builds vantrel_<version>_amd64.deb. The program finds its installed data
# through the path from its bin folder to the data folder, generated here
# from CMAKE_INSTALL_BINDIR and CMAKE_INSTALL_DATADIR: relative when both
# are (the tree then runs wherever it is installed), absolute otherwise.
include(GNUInstallDirs)

# The reverse-DNS id of the desktop entry, the AppStream component and the icon.
set(VANTREL_APP_ID "org.vantrel.vantrel")
# The date of the release that PROJECT_VERSION names, for the AppStream release list.
set(VANTREL_RELEASE_DATE "2026-12-15")

# The version header: app/version.h, seen by the app layer and above.
configure_file("${CMAKE_SOURCE_DIR}/app/version.h.in" "${CMAKE_BINARY_DIR}/generated/app/version.h" @ONLY)
if(NOT TARGET vantrel)
  return()   # no application without VANTREL_GUI: nothing to install
endif()
target_include_directories(vantrel_app PUBLIC "${CMAKE_BINARY_DIR}/generated")

# Where the data is installed, and how the program finds it from its bin
# folder (ui/ElementTable.cpp).
set(VANTREL_INSTALL_DATA_FOLDER "${CMAKE_INSTALL_DATADIR}/vantrel")
if(IS_ABSOLUTE "${CMAKE_INSTALL_BINDIR}" OR IS_ABSOLUTE "${CMAKE_INSTALL_DATADIR}")
  set(vantrel_data_from_bin "${CMAKE_INSTALL_FULL_DATADIR}/vantrel")
else()
  file(RELATIVE_PATH vantrel_data_from_bin "/prefix/${CMAKE_INSTALL_BINDIR}" "/prefix/${VANTREL_INSTALL_DATA_FOLDER}")
endif()
target_compile_definitions(vantrel_ui PRIVATE VANTREL_INSTALLED_DATA_FOLDER="${vantrel_data_from_bin}")

# The installed program's global offset table read-only once loaded, as
# Debian builds its packages.
target_link_options(vantrel PRIVATE -Wl,-z,relro -Wl,-z,now)

# Icons, desktop entry, AppStream metadata, manual page, package documents.
add_subdirectory("${CMAKE_SOURCE_DIR}/packaging" "${CMAKE_BINARY_DIR}/packaging")

set(VANTREL_INSTALL_DOCDIR "${CMAKE_INSTALL_DATAROOTDIR}/doc/vantrel")
install(TARGETS vantrel RUNTIME DESTINATION "${CMAKE_INSTALL_BINDIR}")
install(FILES "${VANTREL_DATA_FILE}" DESTINATION "${VANTREL_INSTALL_DATA_FOLDER}")
# The user's guide (the sources' README.md is the developers'), and the
# data's notes under their own name.
# Its pictures, taken from docs/, go beside it in captures/: the installed
# copy links there instead of into the sources.
set(VANTREL_GUIDE "${CMAKE_SOURCE_DIR}/packaging/LISEZMOI.md")
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS "${VANTREL_GUIDE}")
file(READ "${VANTREL_GUIDE}" guide_text)
# (Only the paths are matched: a "]" in a list item would join the items.)
string(REGEX MATCHALL "\\.\\./docs/[A-Za-z0-9_.-]+\\.png" guide_links "${guide_text}")
set(guide_pictures "")
foreach(link IN LISTS guide_links)
  string(REPLACE "../docs/" "${CMAKE_SOURCE_DIR}/docs/" picture "${link}")
  list(APPEND guide_pictures "${picture}")
endforeach()
list(REMOVE_DUPLICATES guide_pictures)
string(REPLACE "](../docs/" "](captures/" guide_text "${guide_text}")
file(WRITE "${CMAKE_BINARY_DIR}/packaging/README.md" "${guide_text}")
install(FILES "${CMAKE_BINARY_DIR}/packaging/README.md" DESTINATION "${VANTREL_INSTALL_DOCDIR}")
install(FILES ${guide_pictures} DESTINATION "${VANTREL_INSTALL_DOCDIR}/captures")
install(FILES "${CMAKE_SOURCE_DIR}/data/README.md" DESTINATION "${VANTREL_INSTALL_DOCDIR}/data")

# ---- the Debian package
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME vantrel)
set(CPACK_PACKAGE_VENDOR "${VANTREL_AUTHOR_NAME}")
set(CPACK_PACKAGE_VERSION "${PROJECT_VERSION}")
set(CPACK_PACKAGE_CONTACT "${VANTREL_AUTHOR_NAME} <${VANTREL_AUTHOR_EMAIL}>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "periodic table of the elements, in French")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_PACKAGE_DIRECTORY "${CMAKE_BINARY_DIR}/package")
set(CPACK_STRIP_FILES ON)
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
    OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)                 # vantrel_<version>_<arch>.deb
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${VANTREL_AUTHOR_NAME} <${VANTREL_AUTHOR_EMAIL}>")
set(CPACK_DEBIAN_PACKAGE_SECTION science)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "${VANTREL_HOMEPAGE}")
# The libraries the program links, from dpkg-shlibdeps; the CUPS library,
# which printing loads when it is first used (dpkg-shlibdeps cannot see it);
# the fonts its windows are laid out for; Qt's French texts for its dialogs.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-liberation, libcups2")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "qt6-translations-l10n")
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
# The long description (the summary above is its first line).
string(CONCAT CPACK_DEBIAN_PACKAGE_DESCRIPTION
  "Vantrel is a desktop reference of the chemical elements for teaching,\n"
  "in French: the periodic table of the 103 elements from hydrogen to\n"
  "lawrencium. Hovering an element shows its summary, clicking it opens its\n"
  "full property sheet, and charts plot one property against another or\n"
  "along periods and groups.\n"
  ".\n"
  "The sources, units and conventions of every value are described in\n"
  "/usr/share/doc/vantrel/data/README.md.")
include(CPack)
