# The first-use style question: deciding whether to ask about a native application with ten full
# person styles stored, and, on a private X11 desktop (Xvfb, openbox), the time from the answer
# to the take starting to listen (the focus back in the application the user was in).
if(TARGET orv_app_styles_views AND TARGET orv_workspace_test_window)
  add_executable(orv_bench_first_use_style ${CMAKE_CURRENT_LIST_DIR}/FirstUseStyleBench.cpp)
  target_link_libraries(orv_bench_first_use_style PRIVATE orv_app_styles_views orv_platform_overlay
    benchmark::benchmark)
  add_dependencies(orv_bench_first_use_style orv_workspace_test_window)
endif()
