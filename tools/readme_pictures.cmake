# SPDX-License-Identifier: GPL-2.0-or-later
# cmake -DPROGRAM=morvane -DOUTPUT=DIR -P readme_pictures.cmake
#
# Makes the README's pictures into DIR with the program's own headless recording, which
# gives the same files byte for byte from the same options: doodle.gif, the run from the
# title to the report (a frame every 1,500 passes, 1/50 s each: the title for 1.5 s, the
# doodle growing for 6 s, the report for 3 s), and report.png, the report's picture. Each
# file is written under another name in DIR and then takes its own.
if(NOT PROGRAM OR NOT OUTPUT)
  message(FATAL_ERROR "usage: cmake -DPROGRAM=morvane -DOUTPUT=DIR -P readme_pictures.cmake")
endif()
set(work ${OUTPUT}/readme-pictures.work)
file(REMOVE_RECURSE ${work})
file(MAKE_DIRECTORY ${work})
execute_process(
  COMMAND ${PROGRAM} --headless --clock 12:00:00
          --keys +75000,space,+450000,space,+150000,space
          --record-every 1500 --record ${work}/doodle.gif --snapshot ${work}/shots
  RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "${PROGRAM} ended with status ${status}")
endif()
foreach(made doodle.gif shots/wait-2.png)
  get_filename_component(name ${made} NAME)
  if(name STREQUAL "wait-2.png")
    set(name report.png)
  endif()
  file(RENAME ${work}/${made} ${OUTPUT}/${name}.part)
  file(RENAME ${OUTPUT}/${name}.part ${OUTPUT}/${name})
endforeach()
file(REMOVE_RECURSE ${work})
