# The follow-up runner's draft of an action naming someone, against a private Evolution Data
# Server with a few hundred contacts: the first look-up of a name (an address-book query) and a
# name looked up before (the resolver's cache).
if(TARGET orv_app_meetings_actions AND TARGET orv_platform_calendar)
  add_executable(orv_bench_meeting_action_draft ${CMAKE_CURRENT_LIST_DIR}/MeetingActionDraftBench.cpp
    ${PROJECT_SOURCE_DIR}/platform/calendar/tests/PrivateEds.cpp)
  target_link_libraries(orv_bench_meeting_action_draft PRIVATE orv_app_meetings_actions
    orv_platform_calendar orv_platform_calendar_eds benchmark::benchmark)
endif()
