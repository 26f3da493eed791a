# Key-up to text in the field for a 10 s take on a private desktop (X server, accessibility bus,
# PulseAudio, pocketsphinx), split into stop, transcription and delivery.
if(TARGET orv_desktop_take_tests)
  pkg_check_modules(DELIVERY_BENCH_X11 REQUIRED IMPORTED_TARGET xtst x11)
  add_executable(orv_bench_delivery_latency ${CMAKE_CURRENT_LIST_DIR}/DeliveryLatencyBench.cpp)
  target_link_libraries(orv_bench_delivery_latency PRIVATE orv_app_testkit orv_app_dictation_panel_views
    orv_app_dictation_testing orv_platform_whisper_testing orv_platform_speech orv_platform_audio
    PkgConfig::DELIVERY_BENCH_X11 GTest::gtest benchmark::benchmark benchmark::benchmark_main)
  add_dependencies(orv_bench_delivery_latency orv_field_window)
endif()
