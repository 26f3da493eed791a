# Placement preview: one frame of the scene while its camera zooms, the wallpaper cached.
if(TARGET orv_app_onboarding_flow_views)
  add_executable(orv_bench_placement_scene ${CMAKE_CURRENT_LIST_DIR}/PlacementSceneBench.cpp)
  target_link_libraries(orv_bench_placement_scene PRIVATE orv_app_onboarding_flow_views
                        benchmark::benchmark)
endif()
