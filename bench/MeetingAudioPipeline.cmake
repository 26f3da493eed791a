# The live meeting audio pipeline: the feed's lock hold per capture buffer, and the real-time
# factor of one track's transcriber and diariser with both tracks running.
if(TARGET orv_app_meetings_live AND TARGET orv_platform_whisper_testing)
  add_executable(orv_bench_meeting_audio_pipeline
                 ${CMAKE_CURRENT_LIST_DIR}/MeetingAudioPipelineBench.cpp)
  target_link_libraries(orv_bench_meeting_audio_pipeline PRIVATE orv_app_meetings_live
                        orv_platform_whisper orv_platform_whisper_testing benchmark::benchmark
                        benchmark::benchmark_main)
endif()
