# Notch moments: one frame of the streak card, and the main thread's longest stall while a
# dropped file of the largest accepted size is read for the teach card.
if(TARGET orv_app_notch_views)
  add_executable(orv_bench_notch_moments ${CMAKE_CURRENT_LIST_DIR}/NotchMomentsBench.cpp)
  target_link_libraries(orv_bench_notch_moments PRIVATE orv_app_notch_views benchmark::benchmark)
endif()
