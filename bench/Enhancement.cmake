if(TARGET orv_app_dictation_enhancement)
  add_executable(bench_enhancement ${CMAKE_CURRENT_LIST_DIR}/EnhancementBench.cpp)
  target_link_libraries(bench_enhancement PRIVATE orv_app_dictation_enhancement benchmark::benchmark)
endif()
