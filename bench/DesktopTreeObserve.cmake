# One meeting observation over a browser page of 100, 500 or 1,500 elements read over real AT-SPI (a private
# desktop with the accessibility bus and the test application that exports a given tree).
if(TARGET orv_ambrelle AND TARGET orv_accessible_tree_window)
  add_executable(orv_bench_desktop_tree_observe
    ${CMAKE_CURRENT_LIST_DIR}/DesktopTreeObserveBench.cpp)
  target_link_libraries(orv_bench_desktop_tree_observe PRIVATE orv_ambrelle benchmark::benchmark)
  target_compile_definitions(orv_bench_desktop_tree_observe PRIVATE
    ORV_ACCESSIBLE_TREE_WINDOW="$<TARGET_FILE:orv_accessible_tree_window>")
  add_dependencies(orv_bench_desktop_tree_observe orv_accessible_tree_window)
endif()
