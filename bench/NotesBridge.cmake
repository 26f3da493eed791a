if(TARGET orv_app_agents AND TARGET orv_tarnwick)
  add_executable(bench_notes_bridge ${CMAKE_CURRENT_LIST_DIR}/NotesBridgeBench.cpp)
  target_link_libraries(bench_notes_bridge PRIVATE orv_app_agents orv_tarnwick benchmark::benchmark)
endif()
