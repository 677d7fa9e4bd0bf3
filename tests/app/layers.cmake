# SPDX-License-Identifier: GPL-2.0-or-later
# The folders of app/ in the order the data flows. A file may include its own folder's headers
# and those of the folders before it, never one after it: nothing below the window includes
# the window, the views know no file command, the figures no view.
# Run: cmake -DAPP_DIR=<source>/app -P layers.cmake
set(layers session figures views files window)
set(violations "")
list(LENGTH layers count)
math(EXPR last "${count} - 1")
foreach(i RANGE ${last})
  list(GET layers ${i} folder)
  file(GLOB_RECURSE sources "${APP_DIR}/${folder}/*.h" "${APP_DIR}/${folder}/*.cpp")
  foreach(source IN LISTS sources)
    file(STRINGS "${source}" includes REGEX "^#include \"app/")
    foreach(line IN LISTS includes)
      string(REGEX MATCH "app/([a-z]+)/" _ "${line}")
      list(FIND layers "${CMAKE_MATCH_1}" target)
      if(target EQUAL -1 OR target GREATER i)
        file(RELATIVE_PATH name "${APP_DIR}/.." "${source}")
        list(APPEND violations "${name}: ${line}")
      endif()
    endforeach()
  endforeach()
endforeach()
if(violations)
  list(JOIN violations "\n  " text)
  message(FATAL_ERROR "app/ includes against the flow of data:\n  ${text}")
endif()
