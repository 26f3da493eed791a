# After-meeting preview: one frame of the scene with the note up, and one mid cross-fade.
if(TARGET orv_app_onboarding_scenes_views)
  add_executable(orv_bench_meeting_after_scene ${CMAKE_CURRENT_LIST_DIR}/MeetingAfterSceneBench.cpp)
  target_link_libraries(orv_bench_meeting_after_scene PRIVATE orv_app_onboarding_scenes_views
                        benchmark::benchmark)
endif()
