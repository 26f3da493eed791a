# Floating panel: one level meter tick and one repaint of the recording pill, with the heap
# allocations each makes.
if(TARGET orv_app_dictation_take_views)
  add_executable(orv_bench_floating_panel ${CMAKE_CURRENT_LIST_DIR}/FloatingPanelBench.cpp)
  target_link_libraries(orv_bench_floating_panel PRIVATE orv_app_dictation_take_views
                        benchmark::benchmark)
endif()
