#pragma once

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace orv::test {

inline const char* kSpokenSentence = "hello world this is a test";

// The general model is too weak on a synthetic voice to assert exact text, so the tests that
// recognise real audio limit the decoder to this small phrase grammar.
inline const char* kPhraseGrammar =
    "#JSGF V1.0;\ngrammar probe;\npublic <phrase> = hello world this is a test | hello world"
    " | this is a test | goodbye world | a test of this world;\n";

// The sentence spoken by espeak-ng into `folder`: "speech.wav", "speech.m4a" (AAC, 24 kHz
// mono, as the recorder writes takes) and the same audio as 24 kHz float samples.
struct SpokenAudio {
  std::filesystem::path wav, m4a;
  std::vector<float> samples24k;

  explicit SpokenAudio(const std::filesystem::path& folder) {
    wav = folder / "speech.wav";
    m4a = folder / "speech.m4a";
    auto raw = folder / "speech.f32";
    run("espeak-ng -w '" + wav.string() + "' '" + kSpokenSentence + "'");
    run("ffmpeg -loglevel error -y -i '" + wav.string() + "' -ar 24000 -ac 1 -c:a aac -b:a 32k '" +
        m4a.string() + "'");
    run("ffmpeg -loglevel error -y -i '" + wav.string() + "' -ar 24000 -ac 1 -f f32le '" +
        raw.string() + "'");
    samples24k.resize(std::filesystem::file_size(raw) / sizeof(float));
    if (FILE* f = std::fopen(raw.c_str(), "rb")) {
      EXPECT_EQ(std::fread(samples24k.data(), sizeof(float), samples24k.size(), f),
                samples24k.size());
      std::fclose(f);
    }
  }
  static void run(const std::string& command) {
    ASSERT_EQ(std::system(command.c_str()), 0) << command;
  }
};

// `seconds` of loud noise, 16 kHz mono, written to `wav`: a decode long enough to be stopped in
// the middle.
inline void writeNoise(const std::filesystem::path& wav, int seconds) {
  SpokenAudio::run("ffmpeg -loglevel error -y -f lavfi -i anoisesrc=d=" + std::to_string(seconds) +
                   ":a=0.3 -ar 16000 -ac 1 '" + wav.string() + "'");
}

} // namespace orv::test
