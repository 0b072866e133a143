# SPDX-License-Identifier: GPL-3.0-or-later
# One CMake target per layer, whose links only point down.
#
#   vantrel_layer(<name> FOLDER <folder> SOURCES <files...>
#                 [LAYERS <lower layers...>] [LIBS <other libraries...>])
#
# A layer sees its own headers and those of the layers it links, and no
# others: each layer gets an include root of its own under the build folder
# in which only its folder's headers stand (as links to the sources), so a
# lower layer that includes a higher one fails to compile. Includes are
# written from the project root ("engine/TxtTable.h").
#
# With VANTREL_SANITIZE the layer is built a second time as <name>_san, with
# AddressSanitizer and UndefinedBehaviorSanitizer, linking the _san twins of
# its lower layers.

# The variants every layer is built in: "plain" and, with VANTREL_SANITIZE,
# "san"; vantrel_variant_suffix() gives the target name suffix of each.
set(VANTREL_VARIANTS plain)
if(VANTREL_SANITIZE)
  list(APPEND VANTREL_VARIANTS san)
endif()

function(vantrel_variant_suffix variant out)
  if(variant STREQUAL "san")
    set(${out} "_san" PARENT_SCOPE)
  else()
    set(${out} "" PARENT_SCOPE)
  endif()
endfunction()

set(VANTREL_SAN_FLAGS
    -fsanitize=address,undefined,float-cast-overflow
    -fno-omit-frame-pointer
    -fno-sanitize-recover=undefined,float-cast-overflow)

function(vantrel_layer name)
  cmake_parse_arguments(L "" "FOLDER" "SOURCES;LAYERS;LIBS" ${ARGN})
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

  foreach(variant IN LISTS VANTREL_VARIANTS)
    vantrel_variant_suffix(${variant} suffix)
    set(target ${name}${suffix})
    add_library(${target} STATIC ${L_SOURCES})
    target_include_directories(${target} PUBLIC "${root}")
    foreach(layer IN LISTS L_LAYERS)
      target_link_libraries(${target} PUBLIC ${layer}${suffix})
    endforeach()
    if(L_LIBS)
      target_link_libraries(${target} PUBLIC ${L_LIBS})
    endif()
    if(variant STREQUAL "san")
      target_compile_options(${target} PUBLIC ${VANTREL_SAN_FLAGS})
      target_link_options(${target} PUBLIC ${VANTREL_SAN_FLAGS})
    endif()
  endforeach()
endfunction()

# Embeds the stored copy `file` (a file of the stored_tables target, in
# VANTREL_STORED_DIR) into every variant of `layer`, as the resource
# ":/stored/<file>".
function(vantrel_stored_copy layer file)
  set(path "${VANTREL_STORED_DIR}/${file}")
  set_source_files_properties("${path}" PROPERTIES GENERATED TRUE)
  foreach(variant IN LISTS VANTREL_VARIANTS)
    vantrel_variant_suffix(${variant} suffix)
    string(MAKE_C_IDENTIFIER "${layer}${suffix}_${file}" resource)
    qt_add_resources(${layer}${suffix} ${resource}
      PREFIX "/stored"
      BASE "${VANTREL_STORED_DIR}"
      FILES "${path}")
    add_dependencies(${layer}${suffix} stored_tables)
  endforeach()
endfunction()
