# One 30 s meeting window through the on-device track provider on a random-weight tiny Whisper
# model: the whole path from the track file to timed meeting segments.
if(TARGET orv_app_meetings_transcription AND TARGET orv_platform_whisper_testing)
  add_executable(bench_meeting_track_provider
                 ${CMAKE_CURRENT_LIST_DIR}/MeetingTrackProviderBench.cpp)
  target_link_libraries(bench_meeting_track_provider PRIVATE orv_app_meetings_transcription
                        orv_platform_whisper_testing benchmark::benchmark)
endif()
