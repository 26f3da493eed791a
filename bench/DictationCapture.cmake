# Dictation capture: cost of the capture callback per buffer, and stop-to-file-closed time.
if(TARGET orv_app_dictation_capture)
  add_executable(orv_bench_dictation_capture ${CMAKE_CURRENT_LIST_DIR}/DictationCaptureBench.cpp)
  target_link_libraries(orv_bench_dictation_capture PRIVATE orv_app_dictation_capture
                        benchmark::benchmark benchmark::benchmark_main)
endif()
