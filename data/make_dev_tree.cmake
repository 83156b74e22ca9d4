# Copies the demo data source, then the generated files, into a developer tree: plain files,
# the developer marker and an empty output folder for the log.
file(REMOVE_RECURSE ${DST})
file(MAKE_DIRECTORY ${DST}/output)
file(COPY ${SRC}/ DESTINATION ${DST})
if(EXISTS ${GEN})
  file(COPY ${GEN}/ DESTINATION ${DST})
endif()
file(WRITE ${DST}/devflag.txt "")
