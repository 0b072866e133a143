# SPDX-License-Identifier: GPL-3.0-or-later
cmake_minimum_required(VERSION 3.25)
# `cmake --install` right after `make run`: a fresh build folder is
# configured, only the program is built (as `make run` does), and the
# install must then succeed and lay out the documents too.
#
# Run with -DSOURCE_DIR=... -DWORK_DIR=... [-DLAUNCHER=<compiler launcher list>].
foreach(var SOURCE_DIR WORK_DIR)
  if(NOT DEFINED ${var})
    message(FATAL_ERROR "${var} is not set")
  endif()
endforeach()
set(build_dir "${WORK_DIR}/build")
set(prefix "${WORK_DIR}/prefix")
file(REMOVE_RECURSE "${WORK_DIR}")
file(MAKE_DIRECTORY "${WORK_DIR}")

set(configure_args -S "${SOURCE_DIR}" -B "${build_dir}" -G Ninja -DVANTREL_BENCH=OFF)
if(LAUNCHER)
  list(APPEND configure_args "-DCMAKE_CXX_COMPILER_LAUNCHER=${LAUNCHER}")
endif()
foreach(step IN ITEMS configure build install)
  if(step STREQUAL "configure")
    set(command "${CMAKE_COMMAND}" ${configure_args})
  elseif(step STREQUAL "build")
    set(command "${CMAKE_COMMAND}" --build "${build_dir}" --target vantrel)
  else()
    set(command "${CMAKE_COMMAND}" --install "${build_dir}" --prefix "${prefix}")
  endif()
  execute_process(COMMAND ${command} RESULT_VARIABLE result OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(NOT result EQUAL 0)
    message(FATAL_ERROR "${step} failed (${result}):\n${out}\n${err}")
  endif()
endforeach()

foreach(file bin/vantrel share/vantrel/prop.yop share/man/man1/vantrel.1.gz
             share/doc/vantrel/changelog.gz share/doc/vantrel/copyright
             share/doc/vantrel/README.md share/doc/vantrel/data/README.md)
  if(NOT EXISTS "${prefix}/${file}")
    message(FATAL_ERROR "not installed: ${file}")
  endif()
endforeach()
file(REMOVE_RECURSE "${WORK_DIR}")
message(STATUS "installed after building the program alone")
