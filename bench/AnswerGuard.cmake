if(TARGET orv_app_dictation_text)
  add_executable(bench_answer_guard ${CMAKE_CURRENT_LIST_DIR}/AnswerGuardBench.cpp)
  target_link_libraries(bench_answer_guard PRIVATE orv_app_dictation_text benchmark::benchmark)
endif()
