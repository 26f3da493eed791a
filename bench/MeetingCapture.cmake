# The two-track meeting capture: CPU per second of capture with two open windows, the live
# feed's worst lock hold per buffer, and stop-to-Recording with one window rebuilt.
if(TARGET orv_app_meetings_capture)
  add_executable(orv_bench_meeting_capture ${CMAKE_CURRENT_LIST_DIR}/MeetingCaptureBench.cpp)
  target_link_libraries(orv_bench_meeting_capture PRIVATE orv_app_meetings_capture
                        benchmark::benchmark benchmark::benchmark_main)
endif()
