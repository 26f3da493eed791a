# Key-up to text on the Whisper path for 5, 10 and 30 s takes, split into its stages, on a
# random-weight model of the base shape; the cost of making the final pass's decoding state.
if(TARGET orv_app_dictation_transcription AND TARGET orv_platform_whisper_testing)
  add_executable(orv_bench_whisper_key_up ${CMAKE_CURRENT_LIST_DIR}/WhisperKeyUpBench.cpp)
  target_link_libraries(orv_bench_whisper_key_up PRIVATE orv_app_dictation_transcription
                        orv_platform_whisper_testing benchmark::benchmark benchmark::benchmark_main)
  # Run once by the test command: the shortest take and the decoding state.
  set_target_properties(orv_bench_whisper_key_up PROPERTIES
    ORV_BENCH_ONCE_FILTER "seconds:5/decode:1/|BM_DecodingState")
endif()
