# SPDX-License-Identifier: GPL-2.0-or-later
# What an installation holds besides the program: the manual page, the desktop entry and
# its icons, the AppStream metadata, the bash completion and the documents; where each
# goes; and the Debian package made from it all with CPack.
include(GNUInstallDirs)

# The project's one application id, the name of its desktop entry, icons and metadata.
set(MORVANE_ID io.github.morvane.morvane)

# The release, from the newest entry of the changelog: its version must be the project's,
# and its date and signature are the release date and the package's maintainer.
file(STRINGS ${PROJECT_SOURCE_DIR}/data/changelog changelog_lines)
list(GET changelog_lines 0 changelog_head)
if(NOT changelog_head MATCHES "^morvane \\(([^)]+)\\) ")
  message(FATAL_ERROR "data/changelog: the first line names no version: ${changelog_head}")
endif()
if(NOT CMAKE_MATCH_1 STREQUAL PROJECT_VERSION)
  message(FATAL_ERROR "data/changelog: the newest entry is for ${CMAKE_MATCH_1}, "
                      "the project is ${PROJECT_VERSION}")
endif()
list(FILTER changelog_lines INCLUDE REGEX "^ -- ")
list(GET changelog_lines 0 changelog_signature)
if(NOT changelog_signature MATCHES
   "^ -- (.+ <[^>]+>)  [A-Z][a-z][a-z], ([0-9][0-9]) ([A-Z][a-z][a-z]) ([0-9][0-9][0-9][0-9]) ")
  message(FATAL_ERROR "data/changelog: the newest signature is not understood: "
                      "${changelog_signature}")
endif()
set(MORVANE_MAINTAINER "${CMAKE_MATCH_1}")
set(months Jan Feb Mar Apr May Jun Jul Aug Sep Oct Nov Dec)
list(FIND months ${CMAKE_MATCH_3} month_index)
math(EXPR month "${month_index} + 1")
if(month LESS 10)
  set(month "0${month}")
endif()
set(MORVANE_RELEASE_DATE "${CMAKE_MATCH_4}-${month}-${CMAKE_MATCH_2}")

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

# The icons: the program draws them itself. A headless run at a fixed time of day doodles
# 600,000 pixels; the square across the whole height of the frame, at its middle, is cut
# out of the report's picture and scaled to each size.
set(ICON_SIZES 16 32 48 64 128 256)
set(ICON_FILES)
foreach(size ${ICON_SIZES})
  list(APPEND ICON_FILES ${DATA_DIR}/icons/hicolor/${size}x${size}/apps/${MORVANE_ID}.png)
endforeach()
add_executable(make_icons tools/make_icons.cpp)
target_link_libraries(make_icons PRIVATE PNG::PNG)
add_custom_command(
  OUTPUT ${ICON_FILES}
  COMMAND ${CMAKE_COMMAND} -E rm -rf ${DATA_DIR}/icon-run ${DATA_DIR}/icons
  COMMAND morvane --headless --clock 12:00:00 --keys space,+600000,space,space
          --snapshot ${DATA_DIR}/icon-run
  COMMAND make_icons ${DATA_DIR}/icon-run/wait-2.png 95 0 450 ${DATA_DIR}/icons/hicolor
          ${MORVANE_ID} ${ICON_SIZES}
  DEPENDS morvane make_icons
  COMMENT "Making the icons from a headless run")

configure_file(data/${MORVANE_ID}.metainfo.xml.in ${DATA_DIR}/${MORVANE_ID}.metainfo.xml @ONLY)
configure_file(data/changelog ${DATA_DIR}/changelog COPYONLY)
add_custom_command(
  OUTPUT ${DATA_DIR}/changelog.gz
  COMMAND gzip -9nkf ${DATA_DIR}/changelog
  DEPENDS ${DATA_DIR}/changelog)

add_custom_target(morvane_data ALL
  DEPENDS ${DATA_DIR}/morvane.6.gz ${DATA_DIR}/morvane.bash ${ICON_FILES}
          ${DATA_DIR}/changelog.gz)

install(TARGETS morvane RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(FILES ${DATA_DIR}/morvane.6.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)
install(FILES data/${MORVANE_ID}.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(DIRECTORY ${DATA_DIR}/icons/hicolor DESTINATION ${CMAKE_INSTALL_DATADIR}/icons)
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
set(CPACK_STRIP_FILES ON)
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
