if(TARGET orv_app_dictation_transcription)
  add_executable(bench_coding_vocabulary ${CMAKE_CURRENT_LIST_DIR}/CodingVocabularyBench.cpp)
  target_link_libraries(bench_coding_vocabulary PRIVATE orv_app_dictation_transcription
                        benchmark::benchmark)
endif()
