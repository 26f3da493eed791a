# The video-call mock-up: one whole frame of the call with its speaking cues moving.
if(TARGET orv_app_onboarding_mockups_meet_views)
  add_executable(orv_bench_meet_screen ${CMAKE_CURRENT_LIST_DIR}/MeetScreenBench.cpp)
  target_link_libraries(orv_bench_meet_screen PRIVATE orv_app_onboarding_mockups_meet_views
                        benchmark::benchmark)
endif()
