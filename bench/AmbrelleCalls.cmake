if(TARGET orv_ambrelle AND TARGET ambrelle)
  add_executable(bench_ambrelle_calls ${CMAKE_CURRENT_LIST_DIR}/AmbrelleCallsBench.cpp)
  target_link_libraries(bench_ambrelle_calls PRIVATE orv_ambrelle benchmark::benchmark)
  target_compile_definitions(bench_ambrelle_calls PRIVATE ORV_AMBRELLE="$<TARGET_FILE:ambrelle>"
    ORV_BUNDLE_ID="${ORV_BUNDLE_ID}")
  add_dependencies(bench_ambrelle_calls ambrelle)
endif()
