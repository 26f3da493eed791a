# Meeting previews: the four layers of one call-story frame drawn 760 wide.
if(TARGET orv_app_onboarding_scenes_views)
  add_executable(orv_bench_meeting_scenes ${CMAKE_CURRENT_LIST_DIR}/MeetingScenesBench.cpp)
  target_link_libraries(orv_bench_meeting_scenes PRIVATE orv_app_onboarding_scenes_views
                        benchmark::benchmark)
endif()
