# A cold start of the application signed in, to its main window mapped on a private X server,
# beside a bare Qt Widgets window's; the real program against a real backend.
if(TARGET orvindle AND TARGET orvindle-server AND TARGET orv_app_backend_signup_testing)
  find_package(Qt6 REQUIRED COMPONENTS Widgets)
  add_executable(bench_bare_window ${CMAKE_CURRENT_LIST_DIR}/BareWindow.cpp)
  target_link_libraries(bench_bare_window PRIVATE Qt6::Widgets)
  set_target_properties(bench_bare_window PROPERTIES ORV_BENCH_HELPER ON)
  add_executable(bench_start_to_window ${CMAKE_CURRENT_LIST_DIR}/StartToWindowBench.cpp)
  target_link_libraries(bench_start_to_window PRIVATE orv_app_backend_signup_testing
                        orv_platform_keychain X11::X11 benchmark::benchmark)
  target_compile_definitions(bench_start_to_window PRIVATE ORV_APP="$<TARGET_FILE:orvindle>"
                             ORV_BARE_WINDOW="$<TARGET_FILE:bench_bare_window>")
  add_dependencies(bench_start_to_window orvindle orvindle-server bench_bare_window)
endif()
