# Notch pill: the CPU time of one second of a shown, recording pill (30 polls and 60 repaints),
# and the draft card's line split of a long draft, cold and cached.
if(TARGET orv_app_notch_views)
  add_executable(orv_bench_notch_pill ${CMAKE_CURRENT_LIST_DIR}/NotchPillBench.cpp)
  target_link_libraries(orv_bench_notch_pill PRIVATE orv_app_notch_views benchmark::benchmark)
endif()
