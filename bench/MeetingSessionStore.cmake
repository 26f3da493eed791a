if(TARGET orv_app_meetings)
  add_executable(bench_meeting_session_store ${CMAKE_CURRENT_LIST_DIR}/MeetingSessionStoreBench.cpp)
  target_link_libraries(bench_meeting_session_store PRIVATE orv_app_meetings benchmark::benchmark)
endif()
