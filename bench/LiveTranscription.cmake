# The live analyser and the file path of a take: the first partial after speech onset and the
# update interval on a random-weight base-shaped model, and a 10 s take's file per engine.
if(TARGET orv_app_dictation_transcription AND TARGET orv_platform_whisper_testing)
  add_executable(orv_bench_live_transcription ${CMAKE_CURRENT_LIST_DIR}/LiveTranscriptionBench.cpp)
  target_link_libraries(orv_bench_live_transcription PRIVATE orv_app_dictation_transcription
                        orv_platform_whisper_testing benchmark::benchmark benchmark::benchmark_main)
endif()
