# The whole rule tidy of a take, and the spoken-number pass, on a 900-word dictation.
if(TARGET orv_app_dictation_text)
  add_executable(bench_rule_tidy ${CMAKE_CURRENT_LIST_DIR}/RuleTidyBench.cpp)
  target_link_libraries(bench_rule_tidy PRIVATE orv_app_dictation_text benchmark::benchmark)
endif()
