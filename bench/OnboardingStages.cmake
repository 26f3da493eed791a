# Onboarding stages: one streak frame and one speed frame painted offscreen, and one tick of the
# shared frame timer with five stages visible.
if(TARGET orv_app_onboarding_flow_views)
  add_executable(orv_bench_onboarding_stages ${CMAKE_CURRENT_LIST_DIR}/OnboardingStagesBench.cpp)
  target_link_libraries(orv_bench_onboarding_stages PRIVATE orv_app_onboarding_flow_views
                        benchmark::benchmark)
endif()
