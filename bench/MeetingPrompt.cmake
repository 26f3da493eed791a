# The meeting prompt while the recording band is shown: the CPU one second costs with the level
# bars redrawn every display frame, the running time four times a second and the 60 Hz pointer
# poll.
if(TARGET orv_app_meetings_prompt_views)
  add_executable(orv_bench_meeting_prompt ${CMAKE_CURRENT_LIST_DIR}/MeetingPromptBench.cpp)
  target_link_libraries(orv_bench_meeting_prompt PRIVATE orv_app_meetings_prompt_views
    benchmark::benchmark)
endif()
