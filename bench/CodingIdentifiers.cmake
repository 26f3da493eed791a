# The detector service's identifier extraction over 12,000 characters.
if(TARGET orv_ambrelle)
  add_executable(orv_bench_coding_identifiers ${CMAKE_CURRENT_LIST_DIR}/CodingIdentifiersBench.cpp)
  target_link_libraries(orv_bench_coding_identifiers PRIVATE orv_ambrelle benchmark::benchmark)
endif()
