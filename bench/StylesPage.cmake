# Site pictures over two browser profiles (a cold cache and a warm one, 200 hosts) and building
# the app writing styles page with 60 tiles.
if(TARGET orv_app_styles_views)
  add_executable(orv_bench_styles_page ${CMAKE_CURRENT_LIST_DIR}/StylesPageBench.cpp)
  target_link_libraries(orv_bench_styles_page PRIVATE orv_app_styles_views benchmark::benchmark)
endif()
