# Refuses includes that climb out of their folder ("../"): they would reach another layer's
# headers past the include views.  Run with -DROOT=<tree> -P, or included at configure time.
foreach(dir framework model world render game editor app tools)
  file(GLOB_RECURSE files ${ROOT}/${dir}/*.h ${ROOT}/${dir}/*.cpp)
  foreach(f ${files})
    file(STRINGS ${f} hits REGEX "^[ \t]*#[ \t]*include[ \t]*[\"<][^\">]*\\.\\./")
    if(hits)
      message(FATAL_ERROR "${f}: include climbs out of its folder: ${hits}\n"
                          "Include other layers' headers as \"<layer>/<module>.h\".")
    endif()
  endforeach()
endforeach()
