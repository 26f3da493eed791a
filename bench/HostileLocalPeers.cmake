# The application as the user starts it, under the attacks of hostile local peers: a second
# start while a thousand silent peers hold the instance socket, while the application is at its
# descriptor limit, and a start over damaged files; how long the second start takes and how
# much memory the application holds.
if(TARGET orvindle)
  add_executable(bench_hostile_local_peers ${CMAKE_CURRENT_LIST_DIR}/HostileLocalPeersBench.cpp)
  target_link_libraries(bench_hostile_local_peers PRIVATE benchmark::benchmark)
  target_compile_definitions(bench_hostile_local_peers PRIVATE ORV_APP="$<TARGET_FILE:orvindle>")
  add_dependencies(bench_hostile_local_peers orvindle)
endif()
