# Meeting review: a review of 50 cards and 20 coding-agent jobs redrawn on each job progress
# update (the jobs screen) and on each answer (the review screen with its prompts).
if(TARGET orv_app_meetings_panel_views)
  add_executable(orv_bench_meeting_review ${CMAKE_CURRENT_LIST_DIR}/MeetingReviewBench.cpp)
  target_link_libraries(orv_bench_meeting_review PRIVATE orv_app_meetings_panel_views
                        benchmark::benchmark)
endif()
