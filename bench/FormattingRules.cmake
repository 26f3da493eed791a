if(TARGET orv_app_settings)
  add_executable(bench_formatting_rules ${CMAKE_CURRENT_LIST_DIR}/FormattingRulesBench.cpp)
  target_link_libraries(bench_formatting_rules PRIVATE orv_app_settings benchmark::benchmark)
endif()
