# SPDX-License-Identifier: GPL-2.0-or-later
# cmake -DSOURCE=tests/hosts/page -DDRIVER=build-web/browser-driver [-DPACKAGE=NAME]
#       -P install_driver.cmake
#
# Installs the browser tests' driver (puppeteer-core, at the version of package-lock.json),
# or with SOURCE=tests/hosts/page/lighthouse and PACKAGE=lighthouse the page's audit, into
# DRIVER with npm ci, unless that very lock file is installed there already.
cmake_minimum_required(VERSION 3.25)
if(NOT PACKAGE)
  set(PACKAGE puppeteer-core)
endif()
set(stamp ${DRIVER}/installed-package-lock.json)
if(EXISTS ${stamp} AND EXISTS ${DRIVER}/node_modules/${PACKAGE})
  file(SHA256 ${SOURCE}/package-lock.json wanted)
  file(SHA256 ${stamp} installed)
  if(wanted STREQUAL installed)
    return()
  endif()
endif()
file(MAKE_DIRECTORY ${DRIVER})
file(COPY ${SOURCE}/package.json ${SOURCE}/package-lock.json DESTINATION ${DRIVER})
execute_process(COMMAND npm ci --no-audit --no-fund --loglevel=error
                WORKING_DIRECTORY ${DRIVER} RESULT_VARIABLE result)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "npm ci of ${PACKAGE} for the page's tests failed (${result})")
endif()
file(COPY_FILE ${SOURCE}/package-lock.json ${stamp})
