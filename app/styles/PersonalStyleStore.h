#pragma once

#include "app/backend/NoteSourceContext.h"
#include "app/styles/StyleExample.h"
#include "base/Clock.h"
#include "base/SettingsStore.h"

#include <filesystem>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace orv {

// The setting of the standard settings store: true unless it holds a Boolean false.
bool isPersonalStyleEnabled();
// The same reading of any settings store.
bool isPersonalStyleEnabled(const SettingsStore& settings);

// Short examples of how the user writes, per destination, and a description of the user's
// voice. Examples come from the user's edits after a paste, the text already in the field a take
// goes to, and imported samples. Two files in the user's data folder (personal-style.json,
// personal-voice.json), each read once per run into a cache; both caches and all file access sit
// behind one lock, so every operation may be called from any thread. Nothing throws: a failure
// ends with nothing stored or nothing found. While the setting is off nothing is stored or
// returned; `forget` works regardless.
class PersonalStyleStore {
public:
  static constexpr const char* enabledKey = "personalStyleEnabled";
  static constexpr size_t voiceLength = 200;    // characters of the voice in a prompt
  static constexpr size_t styledLength = 600;   // characters of one example
  static constexpr size_t profileLength = 400;  // characters of the stored voice profile
  static constexpr size_t shortestExample = 20; // characters of a context or pasted piece
  static constexpr size_t perKeyCap = 40;       // examples kept per app key
  static constexpr size_t totalCap = 300;       // examples kept in all

  // The user's data folder ("Orvindle") and the standard settings store.
  static PersonalStyleStore& shared();
  // Without a folder: the user's data folder.
  PersonalStyleStore(std::optional<std::filesystem::path> folder, SettingsStore& defaults,
                     Clock& clock = Clock::system());

  bool isEnabled() const;
  void add(StyleExample example);
  void addFieldContext(const std::string& text, const std::string& appKey);
  // The number of pieces stored (replaced duplicates count).
  int addPasted(const std::string& text, const std::string& appKey);
  bool hasPastedSamples(const std::string& appKey);
  int exampleCount(const std::optional<std::string>& appKey = std::nullopt);
  // Up to `limit` examples for the key, best first.
  std::vector<StyleExample> examples(const std::string& appKey, int limit);
  void forget();
  void saveVoiceProfile(const std::string& text);
  std::optional<std::string> voiceProfileText();
  // The stored profile cut to 200 characters, else a description built from the examples.
  std::optional<std::string> voiceSummary(const std::optional<std::string>& appKey);

  const std::filesystem::path& fileURL() const { return fileURL_; }
  const std::filesystem::path& profileURL() const { return profileURL_; }

  // The key of a destination: its host (lower case, without "www."), else its bundle
  // identifier, else its trimmed lower-case name, else "unknown".
  static std::string appKey(const std::optional<NoteSourceContext>& source);
  // A long text cut at blank lines and, inside long paragraphs, at sentences into pieces of at
  // most 600 characters.
  static std::vector<std::string> pieces(const std::string& text);
  // Lower case, runs of anything but letters, marks and digits as one space.
  static std::string normalized(const std::string& text);
  // The trimmed candidate when it really changes the pasted text and is of a similar length.
  static std::optional<std::string> editedText(const std::string& pasted,
                                               const std::string& candidate);
  static bool isMeaningfulEdit(const std::string& before, const std::string& after);
  // "Writes with " and the traits of the texts, at most 200 characters; nothing without a
  // sentence.
  static std::optional<std::string> heuristicVoiceSummary(const std::vector<std::string>& texts);

private:
  void loadExamples();  // under the lock
  void loadProfile();   // under the lock
  void writeExamples(); // under the lock
  // Removes the examples of the key whose text compares equal to `styled`.
  void dropDuplicates(const std::string& appKey, const std::string& styled);
  static std::vector<StyleExample> trimmed(std::vector<StyleExample> examples);

  std::mutex lock_;
  std::filesystem::path fileURL_;
  std::filesystem::path profileURL_;
  SettingsStore& defaults_;
  Clock& clock_;
  std::optional<std::vector<StyleExample>> cache_;
  // Outer: loaded; inner: the profile's text.
  std::optional<std::optional<std::string>> profileCache_;
  // A file that failed to decode, kept aside before it is written again.
  bool examplesUnreadable_ = false;
  bool profileUnreadable_ = false;
};

} // namespace orv
