# The application's memory over 50 silent takes in a Wayland session (headless sway) and on a
# private X server, and under a flood of key events on sway, through the real program.
if(TARGET orv_app_testkit AND TARGET orvindle AND TARGET orvindle-key AND TARGET orvindle-server
   AND TARGET orv_app_backend AND TARGET orv_platform_keychain)
  # The spoken takes' microphone is the desktop tests' own.
  add_executable(bench_takes_memory ${CMAKE_CURRENT_LIST_DIR}/TakesMemoryBench.cpp
                 ${PROJECT_SOURCE_DIR}/app/shell/views/tests/SpokenMicrophone.cpp)
  target_link_libraries(bench_takes_memory PRIVATE orv_app_testkit orv_app_backend_signup_testing orv_app_backend
                        orv_platform_keychain GTest::gtest benchmark::benchmark X11::X11 X11::Xtst)
  add_dependencies(bench_takes_memory orvindle orvindle-key orvindle-server tarnwick ambrelle)
endif()
