# The detector service's focused field read and harvest over real AT-SPI (a private X server with
# the accessibility bus and a Qt field window).
if(TARGET orv_ambrelle AND TARGET orv_field_window AND TARGET orv_app_testkit)
  find_package(Qt6 REQUIRED COMPONENTS Widgets)
  add_executable(orv_bench_detector_readers ${CMAKE_CURRENT_LIST_DIR}/DetectorReadersBench.cpp)
  target_link_libraries(orv_bench_detector_readers PRIVATE orv_app_testkit orv_ambrelle Qt6::Widgets GTest::gtest
    benchmark::benchmark)
  add_dependencies(orv_bench_detector_readers orv_field_window)
endif()
