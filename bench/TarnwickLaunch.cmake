if(TARGET orv_app_agents AND TARGET tarnwick)
  add_executable(bench_tarnwick_launch ${CMAKE_CURRENT_LIST_DIR}/TarnwickLaunchBench.cpp)
  target_link_libraries(bench_tarnwick_launch PRIVATE orv_app_agents benchmark::benchmark)
  target_compile_definitions(bench_tarnwick_launch PRIVATE ORV_TARNWICK="$<TARGET_FILE:tarnwick>"
    ORV_BUNDLE_ID="${ORV_BUNDLE_ID}")
  add_dependencies(bench_tarnwick_launch tarnwick)
endif()
