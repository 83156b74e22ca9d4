# Layering: every layer is one static library, and a layer's headers are visible only to itself
# and to the layers above it.  Code includes headers as "<layer>/<module>.h"; each library gets
# an include view that holds links to its own folder, so a lower layer that names a higher one
# fails to compile.  A layer with an inside (INSIDE) keeps its public headers at the top of its
# folder and its private ones in topic folders below: the public view links the top-level
# headers only, and a second, private view (target kr_<layer>_inside) links the whole folder for
# the layer's own sources and its tests.  Relative includes that climb out of a folder ("../")
# would slip past the views and are refused when the build is configured.
#
# A large layer is cut by role into sub-libraries, each a folder of its own ("game/play"), built
# the same way: headers included as "game/play/<module>.h", one library (kr_game_play) whose
# view holds only its own folder, linked one way to the parts below it.

# Lowest first.
set(KR_LAYERS framework model world render game editor)
# The game layer's parts, lowest first; kr_game is the whole layer for the layers above.
set(KR_GAME_PARTS game/campaign game/play game/frontend)
# Every library in include order; tests/layering probes every neighbouring pair of this list.
set(KR_LIBRARIES framework model world render ${KR_GAME_PARTS} editor)

# The library of folder DIR ("world", "game/play"): kr_world, kr_game_play.
function(kr_library_target dir out)
  string(REPLACE "/" "_" name ${dir})
  set(${out} kr_${name} PARENT_SCOPE)
endfunction()

# Makes VIEW/DIR an empty folder for links to single headers.  Links only are removed, never what
# they point to: the view of a build made before may hold one link to the whole folder, and a
# header that left the top level leaves a stale link.
function(kr_empty_header_view view dir)
  if(IS_SYMLINK ${view}/${dir})
    file(REMOVE ${view}/${dir})
  endif()
  file(GLOB stale ${view}/${dir}/*.h)
  if(stale)
    file(REMOVE ${stale})
  endif()
  file(MAKE_DIRECTORY ${view}/${dir})
endfunction()

# DIR is a layer's folder or a part's ("game/play"); DEPENDS names folders the same way.
# HIDE names top-level headers of DIR that the layers above do not see through the layer's own
# view: they come in a view of their own, target kr_<layer>_<HIDDEN> (kr_framework_input), which
# a library that may use them links; the layer's own sources see its whole folder.
function(kr_add_layer dir)
  cmake_parse_arguments(ARG "INSIDE" "HIDDEN" "DEPENDS;LIBS;HIDE" ${ARGN})
  string(REPLACE "/" "_" viewname ${dir})
  set(view ${PROJECT_BINARY_DIR}/views/${viewname})
  kr_library_target(${dir} target)
  if(ARG_HIDE)
    kr_empty_header_view(${view} ${dir})
    file(GLOB public CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/${dir}/*.h)
    set(hiddenview ${PROJECT_BINARY_DIR}/views/${viewname}_${ARG_HIDDEN})
    file(MAKE_DIRECTORY ${hiddenview}/${dir})
    foreach(h ${public})
      get_filename_component(name ${h} NAME)
      if(name IN_LIST ARG_HIDE)
        file(CREATE_LINK ${h} ${hiddenview}/${dir}/${name} SYMBOLIC)
      else()
        file(CREATE_LINK ${h} ${view}/${dir}/${name} SYMBOLIC)
      endif()
    endforeach()
    add_library(${target}_${ARG_HIDDEN} INTERFACE)
    target_include_directories(${target}_${ARG_HIDDEN} INTERFACE ${hiddenview})
    file(GLOB sources CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/${dir}/*.cpp)
    add_library(${target} STATIC ${sources})
    target_include_directories(${target} PUBLIC ${view})
    target_link_libraries(${target} PRIVATE ${target}_${ARG_HIDDEN})
    if(ARG_LIBS)
      target_link_libraries(${target} PUBLIC ${ARG_LIBS})
    endif()
    return()
  endif()
  if(ARG_INSIDE)
    file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/${dir}/*.cpp)
    kr_empty_header_view(${view} ${dir})
    file(GLOB public CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/${dir}/*.h)
    foreach(h ${public})
      get_filename_component(name ${h} NAME)
      file(CREATE_LINK ${h} ${view}/${dir}/${name} SYMBOLIC)
    endforeach()
    set(inside ${PROJECT_BINARY_DIR}/views/${viewname}_inside)
    get_filename_component(parent ${inside}/${dir} DIRECTORY)
    file(MAKE_DIRECTORY ${parent})
    file(CREATE_LINK ${PROJECT_SOURCE_DIR}/${dir} ${inside}/${dir} SYMBOLIC)
    add_library(${target}_inside INTERFACE)
    target_include_directories(${target}_inside INTERFACE ${inside})
  else()
    file(GLOB sources CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/${dir}/*.cpp)
    get_filename_component(parent ${view}/${dir} DIRECTORY)
    file(MAKE_DIRECTORY ${parent})
    file(CREATE_LINK ${PROJECT_SOURCE_DIR}/${dir} ${view}/${dir} SYMBOLIC)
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
    kr_library_target(${dep} deptarget)
    if(sources)
      target_link_libraries(${target} PUBLIC ${deptarget})
    else()
      target_link_libraries(${target} INTERFACE ${deptarget})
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

# Every layer.  The world's topic folders are in a declared order, lowest first: a topic includes
# only the topics below it (and the world's public headers at the top of its folder).
set(KR_ACYCLIC_LAYERS framework model world render game editor)
set(KR_WORLD_TOPICS pools motion effects surroundings weapons behaviour player sight frame validation)
function(kr_check_include_cycles)
  set(ROOT ${PROJECT_SOURCE_DIR})
  foreach(LAYER ${KR_ACYCLIC_LAYERS})
    set(ORDER "")
    if(LAYER STREQUAL "world")
      set(ORDER ${KR_WORLD_TOPICS})
    endif()
    include(${PROJECT_SOURCE_DIR}/cmake/check_cycles.cmake)
  endforeach()
endfunction()
