if(TARGET orv_app_notes)
  add_executable(bench_dictation_stats ${CMAKE_CURRENT_LIST_DIR}/DictationStatsBench.cpp)
  target_link_libraries(bench_dictation_stats PRIVATE orv_app_notes benchmark::benchmark)
endif()
