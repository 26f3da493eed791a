if(TARGET orv_platform_hotkeys AND TARGET orv_platform_workspace_testing AND TARGET orvindle
   AND TARGET orvindle-key)
  add_executable(bench_key_hand_over ${CMAKE_CURRENT_LIST_DIR}/KeyHandOverBench.cpp)
  target_link_libraries(bench_key_hand_over PRIVATE orv_platform_hotkeys orv_platform_workspace_testing
                        benchmark::benchmark)
  target_compile_definitions(bench_key_hand_over PRIVATE ORV_ORVINDLE="$<TARGET_FILE:orvindle>"
    ORV_ORVINDLE_KEY="$<TARGET_FILE:orvindle-key>")
  add_dependencies(bench_key_hand_over orvindle orvindle-key)
endif()
