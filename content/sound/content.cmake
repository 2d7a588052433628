# The game's sounds: every recipe here (*.txt) becomes ".sg" files in the resource directory —
# the interface sounds "sound/sesy/SESY%03d.sg", the music "sound/bgm/bgm%02d.sg" with its loop
# points, and the story's effects "sound/seev/*.sg". The story's voices are made from the list
# of lines its scripts speak (story/voices.tsv, written with the read-mark tables).
file(GLOB mirav_sound_recipes CONFIGURE_DEPENDS ${CMAKE_CURRENT_LIST_DIR}/*.txt)
list(SORT mirav_sound_recipes)
foreach(recipe ${mirav_sound_recipes})
  mirav_sounds(${recipe})
endforeach()

# The title's seven calls ("voice/%07d.sg": the route character's number, then the call), one of
# which greets the player on the tap that opens the main menu: path, speaker, use, text.
mirav_voices_from_list(${CMAKE_CURRENT_LIST_DIR}/title-calls.tsv title_calls)

# The picture album's voices ("voice/%07d.sg", played when the viewer shows a still): path,
# speaker, use, text. The numbers are those of the album's voice tables (src/shell/AlbumVoices.cpp).
mirav_voices_from_list(${CMAKE_CURRENT_LIST_DIR}/album-voices.tsv album_voices)
