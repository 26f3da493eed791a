# Live meeting panel tabs: one model update of a 2-hour meeting (about 8,000 segments, 100 topics
# and insights) and the redraw of each tab after it; the panel gets about 10 updates a second.
if(TARGET orv_app_meetings_panel_views)
  add_executable(orv_bench_meeting_live_tabs ${CMAKE_CURRENT_LIST_DIR}/MeetingLiveTabsBench.cpp)
  target_link_libraries(orv_bench_meeting_live_tabs PRIVATE orv_app_meetings_panel_views
                        benchmark::benchmark)
endif()
