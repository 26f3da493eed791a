if(TARGET orv_app_dictation_styler AND TARGET orv_platform_http_testing)
  add_executable(bench_style_flow ${CMAKE_CURRENT_LIST_DIR}/StyleFlowBench.cpp)
  target_link_libraries(bench_style_flow PRIVATE orv_app_dictation_styler orv_platform_http_testing
                        benchmark::benchmark)
endif()
