# Fragmented track files (a meeting's and a recording's, readable after a crash) against plain
# ones: encoding and writing time per minute of audio, bytes per minute, syscalls' share.
if(TARGET orv_platform_audio)
  add_executable(orv_bench_fragmented_tracks ${CMAKE_CURRENT_LIST_DIR}/FragmentedTracksBench.cpp)
  target_link_libraries(orv_bench_fragmented_tracks PRIVATE orv_platform_audio
                        benchmark::benchmark benchmark::benchmark_main)
endif()
