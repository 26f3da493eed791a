if(TARGET orv_app_styles)
  add_executable(bench_personal_style ${CMAKE_CURRENT_LIST_DIR}/PersonalStyleBench.cpp)
  target_link_libraries(bench_personal_style PRIVATE orv_app_styles benchmark::benchmark)
endif()
