#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <variant>

namespace orv {

class Executor;
class OnDeviceStyleModel;
class Pasteboard;
class PersonalStyleStore;

// Learns the user's voice from a sample of their writing, pasted or dropped on the teach card:
// the sample becomes pasted style examples, and the on-device model describes the voice (the
// rule-built description stands in when it cannot).
class VoiceSampleImporter {
public:
  static constexpr std::size_t minimumCharacters = 40;
  static constexpr std::size_t sampleCharacters = 3000; // what the model sees
  static constexpr long responseTokens = 160;
  static constexpr std::size_t shortestDescription = 12;
  // Of a plain text file the first 4 MiB are read (the teach card keeps far fewer characters);
  // a document (PDF or rich text) is read whole, up to 32 MiB.
  static constexpr std::size_t maximumFileBytes = 4 * 1024 * 1024;
  static constexpr std::size_t maximumDocumentBytes = 32 * 1024 * 1024;
  static constexpr const char* fallbackProfile = "Saved as examples of how you write.";

  struct Outcome {
    std::int64_t pieces = 0;
    std::string profile;
    bool byModel = false;
    bool operator==(const Outcome&) const = default;
  };
  enum class Failure { tooShort, nothingStored, styleOff };
  // The teach card's text for a failure.
  static std::string message(Failure failure);
  using Result = std::variant<Outcome, Failure>;

  using ModelSource = std::function<std::shared_ptr<OnDeviceStyleModel>()>;
  // Absent parts: the shared store, the shared model and the main executor.
  struct Environment {
    PersonalStyleStore* store = nullptr;
    ModelSource model;
    Executor* main = nullptr;
  };
  VoiceSampleImporter() = default;
  explicit VoiceSampleImporter(Environment environment) : env_(std::move(environment)) {}
  virtual ~VoiceSampleImporter() = default;

  // Calls `done` once, on the main executor (at once for a failure).
  virtual void importText(const std::string& text, std::function<void(Result)> done);

  // Why a dropped file gave no text.
  enum class ReadFailure {
    noText,           // not a regular file, unreadable, no text layer, or binary bytes
    documentTooLarge, // a PDF or rich-text document over maximumDocumentBytes
    noReader,         // a PDF, Word, OpenDocument or HTML document, and their readers' module
                      // cannot be opened
  };
  // The teach card's text for a file named `name` that gave no text.
  static std::string readFailureText(ReadFailure failure, const std::string& name);
  // The text of a regular file: a PDF's text layer (nothing without one), a rich-text
  // document's text, else the bytes (the first maximumFileBytes) as UTF-8, UTF-16 with its byte
  // order mark, or Latin-1. Stray NUL bytes in text are dropped; bytes where NUL is common are
  // no text. A FIFO or device is never opened for reading.
  static std::variant<std::string, ReadFailure> read(const std::filesystem::path& file);
  static std::optional<std::string> readText(const std::filesystem::path& file);
  // The pasteboard's plain text, trimmed; nothing when there is none.
  static std::optional<std::string> pasteboardText(const Pasteboard& pasteboard);
  // The model's description of the voice in `sample`, or nothing; `done` runs on any thread.
  static void describeVoice(std::shared_ptr<OnDeviceStyleModel> model, const std::string& sample,
                            std::function<void(std::optional<std::string>)> done);
  static const std::string& instructions();
  static std::string prompt(const std::string& sample);

private:
  PersonalStyleStore& store() const;
  Environment env_;
};

} // namespace orv
