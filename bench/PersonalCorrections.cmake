if(TARGET orv_app_dictation_corrections)
  add_executable(bench_personal_corrections ${CMAKE_CURRENT_LIST_DIR}/PersonalCorrectionsBench.cpp)
  target_link_libraries(bench_personal_corrections PRIVATE orv_app_dictation_corrections benchmark::benchmark)
endif()
