# Dictation previews: one frame of the fn fn and the command-fn scene with the pill listening.
if(TARGET orv_app_onboarding_scenes_views)
  add_executable(orv_bench_dictation_scenes ${CMAKE_CURRENT_LIST_DIR}/DictationScenesBench.cpp)
  target_link_libraries(orv_bench_dictation_scenes PRIVATE orv_app_onboarding_scenes_views
                        benchmark::benchmark)
endif()
