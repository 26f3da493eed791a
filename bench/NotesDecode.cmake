if(TARGET orv_app_backend)
  add_executable(bench_notes_decode ${CMAKE_CURRENT_LIST_DIR}/NotesDecodeBench.cpp)
  target_link_libraries(bench_notes_decode PRIVATE orv_app_backend benchmark::benchmark)
endif()
