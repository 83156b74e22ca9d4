# Makes one data tree from the demo data source and the generated files.  Without CTXTOOL: the
# developer tree, plain files, the developer marker and an empty output folder for the log.
# With CTXTOOL (and STAMP) given it makes the normal tree instead: the same sources with every
# text file scrambled to its ".ctx" twin by that tool, no marker, an empty output folder.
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
