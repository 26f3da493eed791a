# The Whisper final pass on a random-weight model of the base shape: real-time factor of 5, 10
# and 30 s takes with 2 and 4 threads, the audio context sized to the take against whole
# 30-second windows, with and without temperature fallback; model load and key-down warm-up.
if(TARGET orv_app_dictation_transcription AND TARGET orv_platform_whisper_testing)
  add_executable(orv_bench_whisper_final_pass ${CMAKE_CURRENT_LIST_DIR}/WhisperFinalPassBench.cpp)
  target_link_libraries(orv_bench_whisper_final_pass PRIVATE orv_app_dictation_transcription
                        orv_platform_whisper_testing benchmark::benchmark benchmark::benchmark_main)
  # Run once by the test command: the shortest take of each pass, one load and one warm-up.
  set_target_properties(orv_bench_whisper_final_pass PROPERTIES
    ORV_BENCH_ONCE_FILTER "seconds:5/threads:2/sized:1/fallback:0/|BM_Load|BM_WarmUp/2/")
endif()
