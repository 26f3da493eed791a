# Dictation latency on a private PulseAudio server: start to the first captured buffer, and cue
# play to its first audible sample on the sink's monitor.
if(TARGET orv_app_dictation_capture)
  pkg_check_modules(PULSE_SIMPLE REQUIRED IMPORTED_TARGET libpulse-simple)
  add_executable(orv_bench_dictation_latency ${CMAKE_CURRENT_LIST_DIR}/DictationLatencyBench.cpp)
  target_link_libraries(orv_bench_dictation_latency PRIVATE orv_app_dictation_capture
                        PkgConfig::PULSE_SIMPLE benchmark::benchmark benchmark::benchmark_main)
endif()
