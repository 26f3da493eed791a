# The Meet roster: one read of a Meet call page of 2,500 elements (the walk, the labels, the
# names) over the scripted accessibility layer, so the reader's own work is measured.
if(TARGET orv_app_meetings_actions)
  add_executable(orv_bench_meet_roster ${CMAKE_CURRENT_LIST_DIR}/MeetRosterBench.cpp)
  target_link_libraries(orv_bench_meet_roster PRIVATE orv_app_meetings_actions
                        benchmark::benchmark benchmark::benchmark_main)
endif()
