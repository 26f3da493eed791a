#pragma once

#include "app/notch/NotchMoment.h"
#include "app/styles/VoiceSampleImporter.h"
#include "base/Clock.h"
#include "base/Executor.h"
#include "base/Signal.h"

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace orv {

// What the moment card shows; every change is followed by `changed`. Main thread only.
class NotchMomentModel {
public:
  static constexpr std::size_t teachTextCap = 20'000; // characters
  static constexpr double readingFloor = 0.9;         // seconds the reading state shows at least

  struct TeachState {
    enum class Kind { idle, reading, done, failed };
    Kind kind = Kind::idle;
    VoiceSampleImporter::Outcome outcome; // done
    std::string message;                  // failed
    static TeachState failed(std::string m) { return {Kind::failed, {}, std::move(m)}; }
    bool operator==(const TeachState&) const = default;
  };
  // A drop on the teach card: file paths (file URLs) and, else, plain text.
  struct Drop {
    std::vector<std::filesystem::path> files;
    std::optional<std::string> text;
  };
  struct Environment {
    Executor& main;
    Clock& clock;
    Executor& reader; // reads dropped files off the main thread
    std::shared_ptr<VoiceSampleImporter> importer;
  };

  explicit NotchMomentModel(Environment environment);

  std::optional<NotchMoment> moment;
  bool isOpen = false;
  TimePoint openChangedAt; // when isOpen last changed: the origin of the open and close springs
  NotchMoment::Size notch{185, 32};
  TimePoint startedAt;
  bool reduceMotion = false;
  std::string teachText;
  TeachState teachState;
  std::optional<std::string> droppedName;
  bool isDropTargeted = false;
  Signal<> changed;

  void publish() const { changed.notify(); }
  void setOpen(bool open);
  void resetTeach();
  // Whether the sample is long enough to learn from (trimmed, in characters).
  bool canSubmit() const;
  void submitTeach();
  // False when the drop holds neither a file nor text.
  bool handleDrop(const Drop& drop);
  static std::string unreadableMessage(const std::string& name);
  // "1 sample saved", else the count and " samples saved".
  static std::string samplesSavedText(int pieces);

private:
  // `text`: the capped text of the file, none when it had no text.
  void takeDroppedText(const std::string& name, std::optional<std::string> text,
                       VoiceSampleImporter::ReadFailure failure);
  Environment env_;
  std::shared_ptr<int> life_ = std::make_shared<int>(0);
};

} // namespace orv
