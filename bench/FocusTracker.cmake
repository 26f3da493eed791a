# Activation event to the focus tracker's change on a private X11 desktop (Xvfb, openbox).
if(TARGET orv_app_dictation_destination AND TARGET orv_workspace_test_window)
  add_executable(orv_bench_focus_tracker ${CMAKE_CURRENT_LIST_DIR}/FocusTrackerBench.cpp)
  target_link_libraries(orv_bench_focus_tracker PRIVATE orv_app_dictation_destination
    benchmark::benchmark)
  add_dependencies(orv_bench_focus_tracker orv_workspace_test_window)
endif()
