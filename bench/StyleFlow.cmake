if(TARGET orv_app_dictation_styler)
  pkg_check_modules(STYLE_BENCH_HTTPLIB REQUIRED IMPORTED_TARGET cpp-httplib)
  add_executable(bench_style_flow ${CMAKE_CURRENT_LIST_DIR}/StyleFlowBench.cpp
                                  ${PROJECT_SOURCE_DIR}/app/backend/tests/RecordingServer.cpp)
  target_link_libraries(bench_style_flow PRIVATE orv_app_dictation_styler
                        PkgConfig::STYLE_BENCH_HTTPLIB benchmark::benchmark)
endif()
