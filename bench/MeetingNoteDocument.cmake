if(TARGET orv_app_meetings)
  add_executable(bench_meeting_note_document ${CMAKE_CURRENT_LIST_DIR}/MeetingNoteDocumentBench.cpp)
  target_link_libraries(bench_meeting_note_document PRIVATE orv_app_meetings benchmark::benchmark)
endif()
