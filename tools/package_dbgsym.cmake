# SPDX-License-Identifier: GPL-2.0-or-later
# Run by CPack once it has made the packages (CPACK_POST_BUILD_SCRIPTS): the -dbgsym package
# of CMake 3.25's debuginfo support, NAME-dbgsym_VERSION_ARCH.ddeb, made again in its place
# with dpkg-deb, as Debian's packaging makes one. CPack lists its file in
# md5sums under the build folder's path, leaves the debug file executable and gives the
# package no documents; here md5sums names the file as installed, the file is 0644, the
# control names NAME as the package's source, and /usr/share/doc/NAME-dbgsym is a link to
# the documents of the package it belongs to.
# dpkg-deb takes the times from SOURCE_DATE_EPOCH.
find_program(DPKG_DEB dpkg-deb REQUIRED)
list(FILTER CPACK_PACKAGE_FILES INCLUDE REGEX "-dbgsym_[^/]*\\.ddeb$")
if(NOT CPACK_PACKAGE_FILES)
  message(FATAL_ERROR "package_dbgsym.cmake: CPack made no -dbgsym package")
endif()
foreach(ddeb ${CPACK_PACKAGE_FILES})
  get_filename_component(folder ${ddeb} DIRECTORY)
  set(remade ${ddeb}.remade)
  string(REGEX REPLACE "^.*/([^/_]+)-dbgsym_[^/]*$" "\\1" package ${ddeb})
  set(tree ${folder}/dbgsym-tree)
  file(REMOVE_RECURSE ${tree})
  execute_process(COMMAND ${DPKG_DEB} --raw-extract ${ddeb} ${tree} RESULT_VARIABLE status)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "dpkg-deb could not open ${ddeb}")
  endif()
  # "HASH  /path/to/staging-dbgsym/usr/lib/debug/..." becomes "HASH  usr/lib/debug/...".
  file(READ ${tree}/DEBIAN/md5sums md5sums)
  string(REGEX REPLACE "  /[^\n]*-dbgsym/usr/" "  usr/" md5sums "${md5sums}")
  file(WRITE ${tree}/DEBIAN/md5sums "${md5sums}")
  # The package it belongs to is its source, as Debian's control of a -dbgsym package says.
  file(READ ${tree}/DEBIAN/control control)
  file(WRITE ${tree}/DEBIAN/control "Source: ${package}\n${control}")
  file(GLOB_RECURSE debug_files ${tree}/usr/lib/debug/*.debug)
  file(CHMOD ${debug_files} PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ)
  file(MAKE_DIRECTORY ${tree}/usr/share/doc)
  file(CREATE_LINK ${package} ${tree}/usr/share/doc/${package}-dbgsym SYMBOLIC)
  execute_process(COMMAND ${DPKG_DEB} --root-owner-group --build ${tree} ${remade}
                  RESULT_VARIABLE status OUTPUT_QUIET)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "dpkg-deb could not make ${remade}")
  endif()
  file(REMOVE_RECURSE ${tree})
  file(RENAME ${remade} ${ddeb})
endforeach()
