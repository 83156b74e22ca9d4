# Makes one data tree from the demo data source and the generated files.  Without CTXTOOL: the
# developer tree, plain files, the developer marker and an output folder for the log.  With
# CTXTOOL (and STAMP) given it makes the normal tree instead: the same sources with every text
# file scrambled to its ".ctx" twin by that tool, no marker, an output folder; with
# KORPACK and DEVTREE also the packed definitions in place of the definition files.
#
# A tree is also where the game is played, and the game writes files of its player's there.  A
# rebuild of an existing tree keeps those as the player left them; only a new tree takes the
# source's.  They wait in ${DST}.player while the tree is made again; a rebuild that failed
# leaves them there, and the next one takes them from there.
set(PLAYER_FILES
  config.txt config.ctx                       # settings and key bindings
  campaign/savegame.txt campaign/savegame.ctx # the saved run
  campaign/stats.txt campaign/stats.ctx       # progress statistics
  clipboard_*.xml                             # text exchange files of a developer installation
  error.txt output/*)                         # the last error report and log
set(KEEP ${DST}.player)
# The developer tree also holds the campaigns made with the editor there: every folder of
# campaign/ that the source lacks waits with the player's files, and its lines of the fan list
# wait in ${DST}.fanlist, to be listed after the source's own entries.  The source's own
# campaigns are the source's: a rebuild replaces what the editor changed in them.
set(KEEPFAN ${DST}.fanlist)
set(save_player_files FALSE)
if(EXISTS ${DST} AND NOT EXISTS ${KEEP})
  set(save_player_files TRUE)
endif()
if(save_player_files AND NOT CTXTOOL)
  file(GLOB folders LIST_DIRECTORIES true RELATIVE ${DST}/campaign ${DST}/campaign/*)
  set(kept_campaigns)
  foreach(f ${folders})
    if(IS_DIRECTORY ${DST}/campaign/${f} AND NOT EXISTS ${SRC}/campaign/${f})
      file(MAKE_DIRECTORY ${KEEP}/campaign)
      file(RENAME ${DST}/campaign/${f} ${KEEP}/campaign/${f})
      list(APPEND kept_campaigns ${f})
    endif()
  endforeach()
  set(fanlines "")
  if(NOT "${kept_campaigns}" STREQUAL "" AND EXISTS ${DST}/campaign/campaignfan.txt)
    file(STRINGS ${DST}/campaign/campaignfan.txt lines)
    foreach(l ${lines})
      string(STRIP "${l}" name)
      list(FIND kept_campaigns "${name}" at)
      if(NOT name MATCHES "//" AND at GREATER -1)
        string(APPEND fanlines "${name}\r\n")
      endif()
    endforeach()
  endif()
  file(WRITE ${KEEPFAN} "${fanlines}")
endif()
if(save_player_files)
  foreach(pattern ${PLAYER_FILES})
    file(GLOB found LIST_DIRECTORIES false RELATIVE ${DST} ${DST}/${pattern})
    foreach(f ${found})
      get_filename_component(folder ${KEEP}/${f} DIRECTORY)
      file(MAKE_DIRECTORY ${folder})
      file(RENAME ${DST}/${f} ${KEEP}/${f})
    endforeach()
  endforeach()
endif()

# Puts the player's files back over the new tree's.
function(restore_player_files)
  if(NOT EXISTS ${KEEP})
    return()
  endif()
  # Folders first, so an empty one (a campaign's mission folder) comes back too.
  file(GLOB_RECURSE keptdirs LIST_DIRECTORIES true RELATIVE ${KEEP} ${KEEP}/*)
  foreach(d ${keptdirs})
    if(IS_DIRECTORY ${KEEP}/${d})
      file(MAKE_DIRECTORY ${DST}/${d})
    endif()
  endforeach()
  file(GLOB_RECURSE kept LIST_DIRECTORIES false RELATIVE ${KEEP} ${KEEP}/*)
  foreach(f ${kept})
    get_filename_component(folder ${DST}/${f} DIRECTORY)
    file(MAKE_DIRECTORY ${folder})
    file(RENAME ${KEEP}/${f} ${DST}/${f})
  endforeach()
  file(REMOVE_RECURSE ${KEEP})
endfunction()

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
  restore_player_files()
  file(WRITE ${STAMP} "")
  return()
endif()
file(MAKE_DIRECTORY ${DST}/output)
file(COPY ${SRC}/ DESTINATION ${DST})
if(EXISTS ${GEN})
  file(COPY ${GEN}/ DESTINATION ${DST})
endif()
restore_player_files()
# The kept campaigns listed after the source's fan list, in their order.
if(EXISTS ${KEEPFAN})
  file(READ ${KEEPFAN} fanlines)
  if(NOT fanlines STREQUAL "")
    set(fan ${DST}/campaign/campaignfan.txt)
    set(text "")
    if(EXISTS ${fan})
      file(READ ${fan} text)
    endif()
    if(NOT text STREQUAL "" AND NOT text MATCHES "\n$")
      string(APPEND text "\r\n")
    endif()
    file(WRITE ${fan} "${text}${fanlines}")
  endif()
  file(REMOVE ${KEEPFAN})
endif()
file(WRITE ${DST}/devflag.txt "")
