# SPDX-License-Identifier: GPL-3.0-or-later
# One CMake target per layer, whose links only point down.
#
#   vantrel_layer(<name> FOLDER <folder> SOURCES <files...>
#                 [LAYERS <lower layers...>] [LIBS <other libraries...>]
#                 [PRECOMPILE <library headers...>])
#
# A layer sees its own headers and those of the layers it links, and no
# others: each layer gets an include root of its own under the build folder
# in which only its folder's headers stand (as links to the sources), so a
# lower layer that includes a higher one fails to compile. Includes are
# written from the project root ("engine/TxtTable.h").
#
# PRECOMPILE names library headers (<qcustomplot.h>) precompiled for the
# layer's own files when VANTREL_PCH is on; the layer's files still include
# them themselves.
#
# VANTREL_SANITIZE is not a variant of each layer: a build folder configured
# with it builds everything with the sanitizers (`make test-san`).

function(vantrel_layer name)
  cmake_parse_arguments(L "" "FOLDER" "SOURCES;LAYERS;LIBS;PRECOMPILE" ${ARGN})
  set(root "${CMAKE_BINARY_DIR}/layers/${name}")
  set(headers_dir "${root}/${L_FOLDER}")
  file(MAKE_DIRECTORY "${headers_dir}")
  # The headers directly in the folder (a subfolder is a layer of its own).
  file(GLOB headers CONFIGURE_DEPENDS
       "${CMAKE_SOURCE_DIR}/${L_FOLDER}/*.h" "${CMAKE_SOURCE_DIR}/${L_FOLDER}/*.def")
  foreach(header IN LISTS headers)
    get_filename_component(file_name "${header}" NAME)
    file(CREATE_LINK "${header}" "${headers_dir}/${file_name}" SYMBOLIC)
  endforeach()

  add_library(${name} STATIC ${L_SOURCES})
  target_include_directories(${name} PUBLIC "${root}")
  target_link_libraries(${name} PUBLIC ${L_LAYERS} ${L_LIBS})
  if(VANTREL_PCH AND L_PRECOMPILE)
    target_precompile_headers(${name} PRIVATE ${L_PRECOMPILE})
  endif()
endfunction()

# Embeds the stored copy `file` (a file of the stored_tables target, in
# VANTREL_STORED_DIR) into `layer`, as the resource ":/stored/<file>".
function(vantrel_stored_copy layer file)
  set(path "${VANTREL_STORED_DIR}/${file}")
  set_source_files_properties("${path}" PROPERTIES GENERATED TRUE)
  string(MAKE_C_IDENTIFIER "${layer}_${file}" resource)
  qt_add_resources(${layer} ${resource}
    PREFIX "/stored"
    BASE "${VANTREL_STORED_DIR}"
    FILES "${path}")
  add_dependencies(${layer} stored_tables)
endfunction()
