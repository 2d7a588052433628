# The demo story: every script here is copied to "story/NAME.tg" in the resource directory. The
# read-mark and voice tables ("idacc/reakmark.tg", "idacc/voice%03d.tg") are generated from those
# copies and the pack's tables by mirav-marktables; writers never edit them. Their numbers come
# from the committed ledger marks.ledger, so an edit renumbers nothing it did not touch (after an
# edit: mirav-marktables build/content --ledger content/story/marks.ledger --update-ledger; the
# test story_mark_ledger fails while the ledger is stale). The generator also
# lists every voice file the scripts need (path, speaker, event, text) in story/voices.tsv of the
# build tree, for the voice recipes.
file(GLOB mirav_story_sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_LIST_DIR}/*.tg)
list(SORT mirav_story_sources)
set(mirav_story_outputs)
foreach(source ${mirav_story_sources})
  get_filename_component(name ${source} NAME)
  set(output ${MIRAV_CONTENT_OUTPUT}/story/${name})
  add_custom_command(OUTPUT ${output}
    COMMAND ${CMAKE_COMMAND} -E copy ${source} ${output}
    DEPENDS ${source}
    COMMENT "Story script story/${name}"
    VERBATIM)
  list(APPEND mirav_story_outputs ${output})
endforeach()
mirav_content_outputs(${mirav_story_outputs})

# The tables the scripts are keyed with come from content/tables; without them there is nothing
# to key the scripts with yet.
if(EXISTS ${CMAKE_SOURCE_DIR}/content/tables/content.cmake)
  set(mirav_story_tables)
  foreach(table eventlist dinedata yougodata rubydata talkbackgrounddata effectdata heroinedata)
    list(APPEND mirav_story_tables ${MIRAV_CONTENT_OUTPUT}/other/${table}.tg)
  endforeach()
  set(mirav_mark_outputs ${MIRAV_CONTENT_OUTPUT}/idacc/reakmark.tg)
  foreach(speaker 1 2 3 4 5 6 7 20 22 26 27 50 51 52 53 54 55 56 57 58 59 60 61 62 63 64 65 66 67 68 69
                  70 71 72 73 74 75 76 77 78 79)
    math(EXPR padded "1000 + ${speaker}")
    string(SUBSTRING ${padded} 1 3 padded)
    list(APPEND mirav_mark_outputs ${MIRAV_CONTENT_OUTPUT}/idacc/voice${padded}.tg)
  endforeach()
  set(MIRAV_STORY_VOICE_LIST ${CMAKE_BINARY_DIR}/story/voices.tsv CACHE INTERNAL "Voices the story needs")
  add_custom_command(OUTPUT ${mirav_mark_outputs}
    BYPRODUCTS ${MIRAV_STORY_VOICE_LIST}
    COMMAND $<TARGET_FILE:mirav-marktables> ${MIRAV_CONTENT_OUTPUT} --voice-list ${MIRAV_STORY_VOICE_LIST}
            --ledger ${CMAKE_CURRENT_LIST_DIR}/marks.ledger
    DEPENDS mirav-marktables ${mirav_story_outputs} ${mirav_story_tables} ${CMAKE_CURRENT_LIST_DIR}/marks.ledger
    COMMENT "Read-mark and voice tables from the story scripts"
    VERBATIM)
  mirav_content_outputs(${mirav_mark_outputs})
endif()
