# Layering: every layer is one static library, and a layer's headers are visible only to itself
# and to the layers above it.  Code includes headers as "<layer>/<module>.h"; each library gets
# an include view that holds links to its own folder, so a lower layer that names a higher one
# fails to compile.  Relative includes that climb out of a folder ("../") would slip past the
# views and are refused when the build is configured.

# Lowest first; tests/layering probes every neighbouring pair of this list.
set(KR_LAYERS framework model world render game editor)

function(kr_add_layer layer)
  cmake_parse_arguments(ARG "" "" "DEPENDS;LIBS" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/${layer}/*.cpp)
  set(view ${PROJECT_BINARY_DIR}/views/${layer})
  file(MAKE_DIRECTORY ${view})
  file(CREATE_LINK ${PROJECT_SOURCE_DIR}/${layer} ${view}/${layer} SYMBOLIC)
  set(target kr_${layer})
  if(sources)
    add_library(${target} STATIC ${sources})
    target_include_directories(${target} PUBLIC ${view})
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
