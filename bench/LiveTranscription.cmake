# The live analyser and the file path of a take: the first partial after speech onset and the
# update interval on a random-weight base-shaped model, and a 10 s take's file per engine.
if(TARGET orv_app_dictation_transcription AND TARGET orv_platform_whisper_testing)
  add_executable(orv_bench_live_transcription ${CMAKE_CURRENT_LIST_DIR}/LiveTranscriptionBench.cpp)
  target_link_libraries(orv_bench_live_transcription PRIVATE orv_app_dictation_transcription
                        orv_platform_whisper_testing benchmark::benchmark benchmark::benchmark_main)
  # Run once by the test command: the shortest window and the system recogniser's file (the
  # Whisper engines' passes run once in orv_bench_whisper_final_pass and _key_up).
  set_target_properties(orv_bench_live_transcription PROPERTIES
    ORV_BENCH_ONCE_FILTER "window_ms:500/|engine:2/")
endif()
