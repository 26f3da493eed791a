if(TARGET orv_app_meetings)
  add_executable(bench_meeting_topic_store ${CMAKE_CURRENT_LIST_DIR}/MeetingTopicStoreBench.cpp)
  target_link_libraries(bench_meeting_topic_store PRIVATE orv_app_meetings benchmark::benchmark)
endif()
