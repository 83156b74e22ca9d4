# Copies the demo data source into a developer tree: plain files, the developer marker and an
# empty output folder for the log.
file(REMOVE_RECURSE ${DST})
file(MAKE_DIRECTORY ${DST}/output)
file(COPY ${SRC}/ DESTINATION ${DST})
file(WRITE ${DST}/devflag.txt "")
