# Meeting transcript assembly: the builder on a synthetic 60-minute meeting (about 1,500
# segments a track) and the stitcher's seam search at its 40 x 40 token worst case.
if(TARGET orv_app_meetings_transcription)
  add_executable(bench_meeting_transcript ${CMAKE_CURRENT_LIST_DIR}/MeetingTranscriptBench.cpp)
  target_link_libraries(bench_meeting_transcript PRIVATE orv_app_meetings_transcription
                        benchmark::benchmark)
endif()
