# Pairs of spoken takes on headless KWin and GNOME, the gap before the second swept, through the
# real program, with the desktop tests' microphone, answers and helper scripts (the last copied
# into the build beside those tests). It runs whole desktops: in the test command it takes their
# lock, as their tests do.
if(TARGET orv_app_testkit AND TARGET orvindle AND TARGET orvindle-key AND TARGET orvindle-server
   AND TARGET orv_app_shell_views_tests)
  set(shell_tests ${PROJECT_SOURCE_DIR}/app/shell/views/tests)
  add_executable(bench_take_gaps ${CMAKE_CURRENT_LIST_DIR}/TakeGapsBench.cpp
    ${shell_tests}/SpokenMicrophone.cpp ${shell_tests}/ReturningUserFiles.cpp
    ${shell_tests}/SignedUpBackend.cpp ${shell_tests}/BackendNoteTexts.cpp)
  target_link_libraries(bench_take_gaps PRIVATE orv_app_testkit orv_app_backend_signup_testing
                        orv_app_backend orv_platform_keychain GTest::gtest benchmark::benchmark)
  add_dependencies(bench_take_gaps orvindle orvindle-key orvindle-server tarnwick ambrelle)
  # Run once, only KWin's pair: the GNOME desktop tests already answer its desktop's question in
  # a first take, the longest part of the GNOME sweep's start.
  set_target_properties(bench_take_gaps PROPERTIES ORV_BENCH_RESOURCE_LOCK whole-desktop
                        ORV_BENCH_ONCE_FILTER "BM_PairsOnKWin")
endif()
