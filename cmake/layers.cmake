# Layering: every layer is one static library, and a layer's headers are visible only to itself
# and to the layers above it.  Code includes headers as "<layer>/<module>.h"; each library gets
# an include view that holds links to its own folder, so a lower layer that names a higher one
# fails to compile.  A layer with an inside (INSIDE) keeps its public headers at the top of its
# folder and its private ones in topic folders below: the public view links the top-level
# headers only, and a second, private view (target kr_<layer>_inside) links the whole folder for
# the layer's own sources and its tests.  Relative includes that climb out of a folder ("../") would slip past the
# views and are refused when the build is configured.

# Lowest first; tests/layering probes every neighbouring pair of this list.
set(KR_LAYERS framework model world render game editor)

function(kr_add_layer layer)
  cmake_parse_arguments(ARG "INSIDE" "" "DEPENDS;LIBS" ${ARGN})
  set(view ${PROJECT_BINARY_DIR}/views/${layer})
  set(target kr_${layer})
  if(ARG_INSIDE)
    file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/${layer}/*.cpp)
    # Links only, never what they point to: the view of a build made before held one link to the
    # whole folder, and a header that left the top level leaves a stale link.
    if(IS_SYMLINK ${view}/${layer})
      file(REMOVE ${view}/${layer})
    endif()
    file(GLOB stale ${view}/${layer}/*.h)
    if(stale)
      file(REMOVE ${stale})
    endif()
    file(MAKE_DIRECTORY ${view}/${layer})
    file(GLOB public CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/${layer}/*.h)
    foreach(h ${public})
      get_filename_component(name ${h} NAME)
      file(CREATE_LINK ${h} ${view}/${layer}/${name} SYMBOLIC)
    endforeach()
    set(inside ${PROJECT_BINARY_DIR}/views/${layer}_inside)
    file(MAKE_DIRECTORY ${inside})
    file(CREATE_LINK ${PROJECT_SOURCE_DIR}/${layer} ${inside}/${layer} SYMBOLIC)
    add_library(${target}_inside INTERFACE)
    target_include_directories(${target}_inside INTERFACE ${inside})
  else()
    file(GLOB sources CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/${layer}/*.cpp)
    file(MAKE_DIRECTORY ${view})
    file(CREATE_LINK ${PROJECT_SOURCE_DIR}/${layer} ${view}/${layer} SYMBOLIC)
  endif()
  if(sources)
    add_library(${target} STATIC ${sources})
    target_include_directories(${target} PUBLIC ${view})
    if(ARG_INSIDE)
      target_link_libraries(${target} PRIVATE ${target}_inside)
    endif()
  else()
    add_library(${target} INTERFACE)
    target_include_directories(${target} INTERFACE ${view})
  endif()
  foreach(dep ${ARG_DEPENDS})
    if(sources)
      target_link_libraries(${target} PUBLIC kr_${dep})
    else()
      target_link_libraries(${target} INTERFACE kr_${dep})
    endif()
  endforeach()
  if(ARG_LIBS)
    if(sources)
      target_link_libraries(${target} PUBLIC ${ARG_LIBS})
    else()
      target_link_libraries(${target} INTERFACE ${ARG_LIBS})
    endif()
  endif()
endfunction()

function(kr_check_relative_includes)
  set(ROOT ${PROJECT_SOURCE_DIR})
  include(${PROJECT_SOURCE_DIR}/cmake/check_includes.cmake)
endfunction()
