# Makes one data tree from the demo data source and the generated files.  Without CTXTOOL: the
# developer tree, plain files, the developer marker and an empty output folder for the log.
# With CTXTOOL (and STAMP) given it makes the normal tree instead: the same sources with every
# text file scrambled to its ".ctx" twin by that tool, no marker, an empty output folder; with
# KORPACK and DEVTREE also the packed definitions in place of the definition files.
file(REMOVE_RECURSE ${DST})
if(CTXTOOL)
  foreach(from ${SRC} ${GEN})
    if(EXISTS ${from})
      execute_process(COMMAND ${CTXTOOL} encode ${from} ${DST} RESULT_VARIABLE rc)
      if(NOT rc EQUAL 0)
        message(FATAL_ERROR "ctxtool could not scramble ${from}")
      endif()
    endif()
  endforeach()
  # A normal installation reads its definitions packed: the definition files stay out, and
  # korpack packs them from the developer tree, whose sprites, samples and name lists the
  # normal tree shares.
  if(KORPACK)
    foreach(kind ship weapon rocket missile explosion beam chain effect particle passive spawn emitter)
      file(GLOB defs ${DST}/objectdef/${kind}/*.ctx)
      if(defs)
        file(REMOVE ${defs})
      endif()
    endforeach()
    execute_process(COMMAND ${KORPACK} ${DEVTREE} --out ${DST} RESULT_VARIABLE rc OUTPUT_QUIET)
    if(NOT rc EQUAL 0)
      message(FATAL_ERROR "korpack could not pack the definitions of ${DEVTREE}")
    endif()
  endif()
  file(MAKE_DIRECTORY ${DST}/output)
  file(WRITE ${STAMP} "")
  return()
endif()
file(MAKE_DIRECTORY ${DST}/output)
file(COPY ${SRC}/ DESTINATION ${DST})
if(EXISTS ${GEN})
  file(COPY ${GEN}/ DESTINATION ${DST})
endif()
file(WRITE ${DST}/devflag.txt "")
