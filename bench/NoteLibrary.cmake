# The note library's rules over the whole note list, as every draw runs them: the listed notes
# and the app groups for a one-letter query at 100, 1,000 and 10,000 notes.
if(TARGET orv_app_state)
  add_executable(orv_bench_note_library ${CMAKE_CURRENT_LIST_DIR}/NoteLibraryBench.cpp)
  target_link_libraries(orv_bench_note_library PRIVATE orv_app_state benchmark::benchmark)
endif()
