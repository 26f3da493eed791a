# Person styles at their caps: learning the habits of a full style, adding samples to a full
# style (the whole file rewritten), parsing a 100,000-line chat export, cleaning a 300-word reply
# for a full style and the body of a 300-word take.
if(TARGET orv_app_styles)
  add_executable(bench_person_styles ${CMAKE_CURRENT_LIST_DIR}/PersonStylesBench.cpp)
  target_link_libraries(bench_person_styles PRIVATE orv_app_styles benchmark::benchmark)
endif()
