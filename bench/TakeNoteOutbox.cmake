# Waiting take notes sent after the backend was away for hours: 200 notes with their audio go up
# from the outbox against a loopback server; how long it takes and how much memory it holds. And
# what a show of the window costs with 2,000 set-aside notes against none; how soon the notes
# catch up with a real backend that goes away and comes back while they go, and after a keyring
# that locked while they went opens again.
if(TARGET orv_app_dictation_panel AND TARGET orv_platform_http_testing AND TARGET orvindle-server
   AND TARGET orv_app_backend_signup_testing)
  add_executable(bench_take_note_outbox ${CMAKE_CURRENT_LIST_DIR}/TakeNoteOutboxBench.cpp)
  target_link_libraries(bench_take_note_outbox PRIVATE orv_app_dictation_panel
                        orv_platform_http_testing orv_platform_keychain
                        orv_app_backend_signup_testing benchmark::benchmark)
  add_dependencies(bench_take_note_outbox orvindle-server)
endif()
