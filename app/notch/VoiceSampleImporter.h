#pragma once

#include <cstddef>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <variant>

namespace orv {

class SettingsStore;

// Learns the user's own voice from a writing sample. Until personal writing styles exist this
// checks the switch and the length rule and then answers that nothing usable was found.
class VoiceSampleImporter {
public:
  static constexpr std::size_t minimumCharacters = 40;
  // Files larger than this are not read as a sample.
  static constexpr std::size_t maximumFileBytes = 4 * 1024 * 1024;

  struct Outcome {
    int pieces = 0;
    std::string profile;
    bool byModel = false;
    bool operator==(const Outcome&) const = default;
  };
  enum class Failure { tooShort, nothingUsable, disabled };
  static std::string message(Failure failure);
  using Result = std::variant<Outcome, Failure>;

  explicit VoiceSampleImporter(SettingsStore& settings) : settings_(settings) {}
  virtual ~VoiceSampleImporter() = default;
  // Calls `done` once, on the caller's thread of work (the stand-in answers at once).
  virtual void importText(const std::string& text, std::function<void(Result)> done);

  // The text of a regular file of at most maximumFileBytes, as UTF-8, else as Latin-1; nothing
  // for anything else (a FIFO or device is never opened for reading).
  static std::optional<std::string> readText(const std::filesystem::path& file);

protected:
  SettingsStore& settings_;
};

} // namespace orv
