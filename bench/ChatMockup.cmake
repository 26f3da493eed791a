# Chat mock-up: one paint of the whole screen at its design size, wallpaper included.
if(TARGET orv_app_onboarding_mockups_chat_views)
  add_executable(orv_bench_chat_mockup ${CMAKE_CURRENT_LIST_DIR}/ChatMockupBench.cpp)
  target_link_libraries(orv_bench_chat_mockup PRIVATE orv_app_onboarding_mockups_chat_views
                        benchmark::benchmark)
endif()
