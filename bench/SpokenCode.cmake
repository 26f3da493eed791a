if(TARGET orv_app_dictation_coding)
  add_executable(bench_spoken_code ${CMAKE_CURRENT_LIST_DIR}/SpokenCodeBench.cpp)
  target_link_libraries(bench_spoken_code PRIVATE orv_app_dictation_coding benchmark::benchmark)
endif()
