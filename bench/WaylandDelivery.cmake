# A take's delivery into a native field on headless sway and KWin, beside the same delivery on a
# private X server, in one run.
if(TARGET orv_wayland_delivery_tests)
  add_executable(orv_bench_wayland_delivery ${CMAKE_CURRENT_LIST_DIR}/WaylandDeliveryBench.cpp)
  target_link_libraries(orv_bench_wayland_delivery PRIVATE orv_app_testkit orv_app_dictation_panel
    orv_platform_paste GTest::gtest benchmark::benchmark benchmark::benchmark_main)
  add_dependencies(orv_bench_wayland_delivery orv_wayland_text_window orv_field_window)
endif()
