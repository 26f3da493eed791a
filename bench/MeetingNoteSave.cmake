if(TARGET orv_app_meetings_hotkeys AND TARGET orv_platform_http_testing)
  add_executable(bench_meeting_note_save ${CMAKE_CURRENT_LIST_DIR}/MeetingNoteSaveBench.cpp)
  target_link_libraries(bench_meeting_note_save PRIVATE orv_app_meetings_hotkeys
                        orv_platform_http_testing orv_platform_keychain benchmark::benchmark)
endif()
