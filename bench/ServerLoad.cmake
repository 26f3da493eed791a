if(TARGET orv_server)
  add_executable(server_load_bench ${CMAKE_CURRENT_LIST_DIR}/ServerLoadBench.cpp)
  target_link_libraries(server_load_bench PRIVATE orv_server benchmark::benchmark)
endif()
