# The meeting page of a 2-hour meeting note (1,500 lines): opening it (the parse on a worker,
# then the first paint of the rows in view) and renaming a speaker (the rewrite of the note's
# text alone, and the whole rename as the page shows it).
if(TARGET orv_app_notes_views)
  add_executable(orv_bench_meeting_document_page ${CMAKE_CURRENT_LIST_DIR}/MeetingDocumentPageBench.cpp)
  target_link_libraries(orv_bench_meeting_document_page PRIVATE orv_app_notes_views
                        benchmark::benchmark)
endif()
