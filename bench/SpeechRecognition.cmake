if(TARGET orv_platform_speech)
  add_executable(bench_speech_recognition ${CMAKE_CURRENT_LIST_DIR}/SpeechRecognitionBench.cpp)
  target_link_libraries(bench_speech_recognition PRIVATE orv_platform_speech benchmark::benchmark)
endif()
