# SPDX-License-Identifier: GPL-2.0-or-later
# What an installation holds besides the program: the manual page, the desktop entry and
# its icons, the AppStream metadata, the bash completion and the documents; where each
# goes; and the Debian package made from it all with CPack.
include(GNUInstallDirs)

# The release, from the newest entry of the changelog (whose version is the project's): its
# date and signature are the release date and the package's maintainer.
file(STRINGS ${PROJECT_SOURCE_DIR}/data/changelog changelog_lines)
list(FILTER changelog_lines INCLUDE REGEX "^ -- ")
list(GET changelog_lines 0 changelog_signature)
if(NOT changelog_signature MATCHES
   "^ -- (.+ <[^>]+>)  [A-Z][a-z][a-z], ([0-9]?[0-9]) ([A-Z][a-z][a-z]) ([0-9][0-9][0-9][0-9]) ")
  message(FATAL_ERROR "data/changelog: the newest signature is not understood: "
                      "${changelog_signature}")
endif()
set(MORVANE_MAINTAINER "${CMAKE_MATCH_1}")
set(day ${CMAKE_MATCH_2})
set(month_name ${CMAKE_MATCH_3})
set(year ${CMAKE_MATCH_4})
string(LENGTH "${day}" day_digits)
if(day_digits EQUAL 1)
  set(day "0${day}")
endif()
set(months Jan Feb Mar Apr May Jun Jul Aug Sep Oct Nov Dec)
list(FIND months ${month_name} month_index)
math(EXPR month "${month_index} + 1")
if(month LESS 10)
  set(month "0${month}")
endif()
set(MORVANE_RELEASE_DATE "${year}-${month}-${day}")

set(DATA_DIR ${CMAKE_BINARY_DIR}/data)
file(MAKE_DIRECTORY ${DATA_DIR})

# The manual page, its options and keys from their tables.
add_executable(make_manual tools/make_manual.cpp)
target_link_libraries(make_manual PRIVATE morvane_launch)
# The values put into the page, in a file that changes when they do, so that a new prefix
# (and with it the documents' folder) makes the page again.
file(CONFIGURE OUTPUT ${DATA_DIR}/manual-values.txt
     CONTENT "${PROJECT_VERSION} ${MORVANE_RELEASE_DATE} ${CMAKE_INSTALL_FULL_DOCDIR}\n")
add_custom_command(
  OUTPUT ${DATA_DIR}/morvane.6 ${DATA_DIR}/morvane.6.gz
  COMMAND make_manual ${PROJECT_SOURCE_DIR}/data/morvane.6.in ${DATA_DIR}/morvane.6
          VERSION=${PROJECT_VERSION} DATE=${MORVANE_RELEASE_DATE}
          DOCDIR=${CMAKE_INSTALL_FULL_DOCDIR}
  COMMAND gzip -9nkf ${DATA_DIR}/morvane.6
  DEPENDS make_manual ${PROJECT_SOURCE_DIR}/data/morvane.6.in ${DATA_DIR}/manual-values.txt
  COMMENT "Making the manual page")

# The bash completion, from the same option table and the keyboard's key names.
add_executable(make_completion tools/make_completion.cpp)
target_link_libraries(make_completion PRIVATE morvane_launch)
add_custom_command(
  OUTPUT ${DATA_DIR}/morvane.bash
  COMMAND make_completion ${DATA_DIR}/morvane.bash
  DEPENDS make_completion
  COMMENT "Making the bash completion")

# The icons, drawn by make_icons at each size (see tools/icon_design.h), and the scalable
# one; the page's favicon and manifest take theirs from here too.
set(ICON_SIZES 16 24 32 48 64 128 192 256 512)
set(ICON_DIR ${DATA_DIR}/icons/hicolor)
set(ICON_FILES ${ICON_DIR}/scalable/apps/${MORVANE_ID}.svg)
foreach(size ${ICON_SIZES})
  list(APPEND ICON_FILES ${ICON_DIR}/${size}x${size}/apps/${MORVANE_ID}.png)
endforeach()
add_custom_command(
  OUTPUT ${ICON_FILES}
  COMMAND make_icons theme ${ICON_DIR} ${MORVANE_ID} ${ICON_SIZES}
  DEPENDS make_icons
  COMMENT "Drawing the icons")
add_custom_target(morvane_icons DEPENDS ${ICON_FILES})

# The AppStream metadata, its releases made from every entry of the changelog.
add_executable(make_metainfo tools/make_metainfo.cpp)
add_custom_command(
  OUTPUT ${DATA_DIR}/${MORVANE_ID}.metainfo.xml
  COMMAND make_metainfo ${PROJECT_SOURCE_DIR}/data/${MORVANE_ID}.metainfo.xml.in
          ${PROJECT_SOURCE_DIR}/data/changelog ${DATA_DIR}/${MORVANE_ID}.metainfo.xml
  DEPENDS make_metainfo ${PROJECT_SOURCE_DIR}/data/${MORVANE_ID}.metainfo.xml.in
          ${PROJECT_SOURCE_DIR}/data/changelog
  COMMENT "Making the AppStream metadata with the changelog's releases")
configure_file(data/changelog ${DATA_DIR}/changelog COPYONLY)
add_custom_command(
  OUTPUT ${DATA_DIR}/changelog.gz
  COMMAND gzip -9nkf ${DATA_DIR}/changelog
  DEPENDS ${DATA_DIR}/changelog)

add_custom_target(morvane_data ALL
  DEPENDS ${DATA_DIR}/morvane.6.gz ${DATA_DIR}/morvane.bash
          ${DATA_DIR}/${MORVANE_ID}.metainfo.xml ${DATA_DIR}/changelog.gz)
add_dependencies(morvane_data morvane_icons)

install(TARGETS morvane RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(FILES ${DATA_DIR}/morvane.6.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)
install(FILES data/${MORVANE_ID}.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(DIRECTORY ${ICON_DIR} DESTINATION ${CMAKE_INSTALL_DATADIR}/icons)
install(FILES ${DATA_DIR}/${MORVANE_ID}.metainfo.xml
        DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
install(FILES ${DATA_DIR}/morvane.bash RENAME morvane
        DESTINATION ${CMAKE_INSTALL_DATADIR}/bash-completion/completions)
install(FILES README.md data/copyright ${DATA_DIR}/changelog.gz
        DESTINATION ${CMAKE_INSTALL_DOCDIR})
# The display hack of xscreensaver: a link to the program in the folder where xscreensaver
# looks for its hacks (it puts that folder first in the PATH of the command lines it runs),
# and the settings file from which xscreensaver-settings shows the hack and its sliders.
file(RELATIVE_PATH hack_link_target ${CMAKE_INSTALL_FULL_LIBEXECDIR}/xscreensaver
     ${CMAKE_INSTALL_FULL_BINDIR}/morvane)
file(MAKE_DIRECTORY ${DATA_DIR}/hack)
file(CREATE_LINK ${hack_link_target} ${DATA_DIR}/hack/morvane SYMBOLIC)
install(FILES ${DATA_DIR}/hack/morvane DESTINATION ${CMAKE_INSTALL_LIBEXECDIR}/xscreensaver)
install(FILES data/morvane.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/xscreensaver/config)
# The licence's full text, which a Debian package leaves to /usr/share/common-licenses.
install(FILES COPYING DESTINATION ${CMAKE_INSTALL_DOCDIR} COMPONENT licence)

# The Debian package: `cpack -G DEB` in a build configured with the prefix /usr and the
# program in games/, as Debian keeps its games.
set(CPACK_PACKAGE_NAME morvane)
set(CPACK_PACKAGE_VENDOR "The MORVANE developers")
set(CPACK_PACKAGE_CONTACT "${MORVANE_MAINTAINER}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "point that doodles at random over a framed field")
set(CPACK_PACKAGE_DESCRIPTION
    "MORVANE shows a title panel, then sets a single point wandering at random
over a black field framed in colour. The point leaves a trail whose colour
changes every 10,000 steps or whenever it bounces off the edge of its area,
while the status line names the colour. Any key stops the doodling; the
report gives the number of pixels doodled and the times it began and ended.

The picture has 640 by 480 pixels in 16 colours and is shown in a window
that keeps its shape, or in full screen. Host options run it without a
window, script its keyboard, freeze its clock and save its pictures, without
changing a pixel of what it draws.")
# The debug symbols go into a package of their own, morvane-dbgsym, as Debian keeps them:
# CPack splits them off the program by its build id and strips it. Before that the program
# loses what Debian's own packaging removes besides (see tools/package_strip.cmake).
set(CPACK_STRIP_FILES OFF)
set(CPACK_DEBIAN_DEBUGINFO_PACKAGE ON)
set(CPACK_PRE_BUILD_SCRIPTS ${PROJECT_SOURCE_DIR}/tools/package_strip.cmake)
# CMake 3.25 makes that package with faults that lintian finds; it is made again without them
# (see tools/package_dbgsym.cmake).
set(CPACK_POST_BUILD_SCRIPTS ${PROJECT_SOURCE_DIR}/tools/package_dbgsym.cmake)
# One package of everything but the licence's text.
set(CPACK_DEB_COMPONENT_INSTALL ON)
set(CPACK_COMPONENTS_GROUPING ALL_COMPONENTS_IN_ONE)
set(CPACK_COMPONENTS_ALL Unspecified)
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
    OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The display hack needs xscreensaver to be of use, the program does not.
set(CPACK_DEBIAN_PACKAGE_SUGGESTS xscreensaver)
set(CPACK_GENERATOR DEB)
include(CPack)
