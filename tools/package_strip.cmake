# SPDX-License-Identifier: GPL-2.0-or-later
# Run by CPack on the package's files before it packs them (CPACK_PRE_BUILD_SCRIPTS): each
# program loses the compilers' notes in .comment and .note, as Debian's own packaging strips
# them; its debugging information stays for CPack to split off into the -dbgsym package.
find_program(OBJCOPY objcopy REQUIRED)
file(GLOB_RECURSE programs LIST_DIRECTORIES false ${CPACK_TEMPORARY_INSTALL_DIRECTORY}/*)
list(FILTER programs INCLUDE REGEX "/usr/games/[^/]+$")
if(NOT programs)
  message(FATAL_ERROR "package_strip.cmake: no program under ${CPACK_TEMPORARY_INSTALL_DIRECTORY}")
endif()
foreach(program ${programs})
  execute_process(COMMAND ${OBJCOPY} --remove-section=.comment --remove-section=.note ${program}
                  RESULT_VARIABLE status)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "objcopy failed on ${program}")
  endif()
endforeach()
