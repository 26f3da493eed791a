# Onboarding mock-ups: one take state per display frame, and an icon path parsed for the first
# time against the cached, fitted path every later draw takes.
if(TARGET orv_app_onboarding_mockups_views)
  add_executable(orv_bench_onboarding_mockups ${CMAKE_CURRENT_LIST_DIR}/OnboardingMockupsBench.cpp)
  target_link_libraries(orv_bench_onboarding_mockups PRIVATE orv_app_onboarding_mockups_views
                        benchmark::benchmark)
endif()
