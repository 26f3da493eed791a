# Meeting detection: one detection step (the sound server's recording streams, a detector answer,
# one state-machine step) and a state-machine step over 20 captures and a full sightings table.
if(TARGET orv_app_meetings_detection AND TARGET ambrelle)
  add_executable(orv_bench_meeting_detection ${CMAKE_CURRENT_LIST_DIR}/MeetingDetectionBench.cpp)
  target_link_libraries(orv_bench_meeting_detection PRIVATE orv_app_meetings_detection
                        benchmark::benchmark benchmark::benchmark_main)
  target_compile_definitions(orv_bench_meeting_detection PRIVATE
    ORV_AMBRELLE="$<TARGET_FILE:ambrelle>" ORV_BUNDLE_ID="${ORV_BUNDLE_ID}")
  add_dependencies(orv_bench_meeting_detection ambrelle)
endif()
