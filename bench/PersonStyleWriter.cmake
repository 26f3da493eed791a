# The person style writer's own time on a full style against an instant model server: habits,
# examples, pairs, instructions, the clean-up of the reply, the checks and the assembly.
if(TARGET orv_app_styles AND TARGET orv_platform_http_testing)
  add_executable(bench_person_style_writer ${CMAKE_CURRENT_LIST_DIR}/PersonStyleWriterBench.cpp)
  target_link_libraries(bench_person_style_writer PRIVATE orv_app_styles orv_platform_http_testing
                        benchmark::benchmark)
endif()
