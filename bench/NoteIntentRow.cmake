# A notes library of 5,000 notes with intents: ranking every note's intent apps, and building and
# drawing the icon rows of one screenful of notes.
if(TARGET orv_app_meetings_followups_views)
  add_executable(orv_bench_note_intent_row ${CMAKE_CURRENT_LIST_DIR}/NoteIntentRowBench.cpp)
  target_link_libraries(orv_bench_note_intent_row PRIVATE orv_app_meetings_followups_views
                        benchmark::benchmark)
endif()
