if(TARGET orv_common)
  add_executable(bench_meeting_codec ${CMAKE_CURRENT_LIST_DIR}/MeetingCodecBench.cpp)
  target_link_libraries(bench_meeting_codec PRIVATE orv_common benchmark::benchmark)
endif()
