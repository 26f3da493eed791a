if(TARGET orv_tarnwick)
  add_executable(bench_meeting_job_runner ${CMAKE_CURRENT_LIST_DIR}/MeetingJobRunnerBench.cpp)
  target_link_libraries(bench_meeting_job_runner PRIVATE orv_tarnwick benchmark::benchmark)
endif()
