# The Styles settings tab: building it with ten full person styles (every card learns its habits
# at each build), and the main thread's longest stall while a 20 MB chat export is imported.
if(TARGET orv_app_styles_views)
  add_executable(bench_styles_tab ${CMAKE_CURRENT_LIST_DIR}/StylesTabBench.cpp)
  target_link_libraries(bench_styles_tab PRIVATE orv_app_styles_views benchmark::benchmark)
endif()
