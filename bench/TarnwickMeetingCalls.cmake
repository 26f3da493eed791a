if(TARGET orv_tarnwick)
  add_executable(bench_tarnwick_meeting_calls ${CMAKE_CURRENT_LIST_DIR}/TarnwickMeetingCallsBench.cpp)
  target_link_libraries(bench_tarnwick_meeting_calls PRIVATE orv_tarnwick benchmark::benchmark)
endif()
