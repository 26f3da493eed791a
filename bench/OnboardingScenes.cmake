# Onboarding scenes: one account-sync frame mid-flight and one style-stage frame painted offscreen.
if(TARGET orv_app_onboarding_scenes_views)
  add_executable(orv_bench_onboarding_scenes ${CMAKE_CURRENT_LIST_DIR}/OnboardingScenesBench.cpp)
  target_link_libraries(orv_bench_onboarding_scenes PRIVATE orv_app_onboarding_scenes_views
                        benchmark::benchmark)
endif()
