# The application's start over an outbox of 3 waiting take notes, beside none and beside 2,000
# set-aside ones: when the backend holds the 3, how soon a request to show the window is
# answered, and the peak memory; the real program against a real backend.
if(TARGET orvindle AND TARGET orvindle-server AND TARGET orv_app_backend_signup_testing
   AND TARGET orv_app_dictation_panel)
  add_executable(bench_outbox_start ${CMAKE_CURRENT_LIST_DIR}/OutboxStartBench.cpp)
  target_link_libraries(bench_outbox_start PRIVATE orv_app_backend_signup_testing
                        orv_app_dictation_panel orv_platform_keychain benchmark::benchmark)
  target_compile_definitions(bench_outbox_start PRIVATE ORV_APP="$<TARGET_FILE:orvindle>")
  add_dependencies(bench_outbox_start orvindle orvindle-server)
endif()
