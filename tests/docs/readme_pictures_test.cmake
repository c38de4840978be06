# SPDX-License-Identifier: GPL-2.0-or-later
# cmake -DPROGRAM=morvane -DOUTPUT=DIR -DEXPECTED=docs -P readme_pictures_test.cmake
#
# The README's pictures in docs/ are still the ones the program makes: made again into DIR
# and compared byte for byte.
file(MAKE_DIRECTORY ${OUTPUT})
execute_process(
  COMMAND ${CMAKE_COMMAND} -DPROGRAM=${PROGRAM} -DOUTPUT=${OUTPUT}
          -P ${CMAKE_CURRENT_LIST_DIR}/../../tools/readme_pictures.cmake
  RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "the README's pictures could not be made")
endif()
set(stale "")
foreach(name doodle.gif report.png)
  execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files ${EXPECTED}/${name} ${OUTPUT}/${name}
                  RESULT_VARIABLE differ)
  if(NOT differ EQUAL 0)
    string(APPEND stale "\n  ${EXPECTED}/${name} differs from the program's ${OUTPUT}/${name}")
  endif()
endforeach()
if(stale)
  message(FATAL_ERROR "The README's pictures are stale:${stale}\n"
                      "`make readme-pictures` makes them again into docs/.")
endif()
