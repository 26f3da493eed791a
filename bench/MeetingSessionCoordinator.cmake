if(TARGET orv_app_meetings)
  add_executable(bench_meeting_session_coordinator
                 ${CMAKE_CURRENT_LIST_DIR}/MeetingSessionCoordinatorBench.cpp)
  target_link_libraries(bench_meeting_session_coordinator PRIVATE orv_app_meetings
                        benchmark::benchmark)
endif()
