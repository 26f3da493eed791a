# The service socket's frames and the agent launcher's dispatch of their calls, the settings
# store's file, and the readers of language-model answers, on the strict JSON layer
# (orv_fuzz_json and orv_fuzz_records, defined by StrictJson.cmake).

orv_fuzz_library(NAME orv_fuzz_files
  SOURCES base/AtomicFile.cpp base/LocalFile.cpp base/Paths.cpp base/Log.cpp base/LogRepeats.cpp
    base/Crypto.cpp base/BoundedRead.cpp
  DEPS orv_fuzz_json OpenSSL::Crypto)

orv_fuzz_target(NAME fuzz_ipc_frame
  SOURCES fuzz/IpcFrameFuzz.cpp platform/ipc/IpcFrame.cpp services/tarnwick/TarnwickProtocol.cpp
    base/JsonParseBudget.cpp base/MemoryHandBack.cpp
  DEPS orv_fuzz_files)

orv_fuzz_target(NAME fuzz_settings_store
  SOURCES fuzz/SettingsStoreFuzz.cpp base/SettingsStore.cpp base/Clock.cpp
  DEPS orv_fuzz_files)

orv_fuzz_target(NAME fuzz_model_answers
  SOURCES fuzz/ModelAnswersFuzz.cpp server/ModelAnswers.cpp
  DEPS orv_fuzz_records)
