/*
 * Holds what the moment cards display and carries out the teach card's work. Text arrives by
 * typing or by a drop; a dropped file is read on the reader executor and comes back to the main
 * one through takeDroppedText. submitTeach hands the text to the importer and moves the state from
 * reading to done or failed. Changes to the teach state are published, whereas setOpen leaves that
 * to its caller.
 */
#include "app/notch/NotchMomentModel.h"

#include "base/Graphemes.h"
#include "base/TextTrimming.h"

namespace orv {

NotchMomentModel::NotchMomentModel(Environment environment)
    : openChangedAt(environment.clock.now()), startedAt(environment.clock.now()),
      env_(std::move(environment)) {}

void NotchMomentModel::setOpen(bool open) {
  isOpen = open;
  openChangedAt = env_.clock.now();
}

void NotchMomentModel::resetTeach() {
  teachText.clear();
  teachState = {};
  droppedName.reset();
  isDropTargeted = false;
  publish();
}

bool NotchMomentModel::canSubmit() const {
  // Counts graphemes after trimming, so surrounding blanks don't help to reach the minimum and a
  // composed emoji counts as one.
  return Graphemes::count(TextTrimming::trimmed(teachText)) >=
         VoiceSampleImporter::minimumCharacters;
}

void NotchMomentModel::submitTeach() {
  const std::string text = teachText;
  teachState = {TeachState::Kind::reading};
  publish();
  const TimePoint start = env_.clock.now();
  std::weak_ptr<int> alive = life_;
  env_.importer->importText(text, [this, alive, start](VoiceSampleImporter::Result result) {
    auto apply = [this, alive, result] {
      if (alive.expired())
        return;
      if (auto* failure = std::get_if<VoiceSampleImporter::Failure>(&result))
        teachState = TeachState::failed(VoiceSampleImporter::message(*failure));
      else
        teachState = {TeachState::Kind::done, std::get<VoiceSampleImporter::Outcome>(result)};
      publish();
    };
    const Duration elapsed = env_.clock.now() - start;
    // Keeps the reading state up for at least readingFloor: a quicker import waits out the rest, a
    // slower one is applied on the next main-executor step.
    if (elapsed < seconds(readingFloor))
      env_.main.postAfter(seconds(readingFloor) - elapsed, apply);
    else
      env_.main.post(apply);
  });
}

std::string NotchMomentModel::unreadableMessage(const std::string& name) {
  return VoiceSampleImporter::readFailureText(VoiceSampleImporter::ReadFailure::noText, name);
}

std::string NotchMomentModel::samplesSavedText(int pieces) {
  return pieces == 1 ? "1 sample saved" : std::to_string(pieces) + " samples saved";
}

bool NotchMomentModel::handleDrop(const Drop& drop) {
  std::weak_ptr<int> alive = life_;
  if (!drop.files.empty()) {
    // Files win over text and only the first is read. Returning true means the drop was taken;
    // whether the file is readable is known later.
    const std::filesystem::path file = drop.files.front();
    // Taken on the calling thread, so the reader job can post back without touching the model,
    // which may be gone by then.
    Executor& main = env_.main;
    env_.reader.post([this, alive, file, &main] {
      // The check and the cap run here too: on a large file they would stall the main thread.
      auto read = VoiceSampleImporter::read(file);
      std::optional<std::string> text;
      auto failure = VoiceSampleImporter::ReadFailure::noText;
      if (auto* found = std::get_if<std::string>(&read)) {
        // Blank text stays unset and is reported as noText, the same as a file in which no text
        // was found.
        if (!TextTrimming::isBlank(*found))
          text = std::string(Graphemes::prefix(*found, teachTextCap));
      } else {
        failure = std::get<VoiceSampleImporter::ReadFailure>(read);
      }
      main.post([this, alive, file, text = std::move(text), failure] {
        if (!alive.expired())
          takeDroppedText(file.filename().string(), text, failure);
      });
    });
    return true;
  }
  if (!drop.text)
    return false;
  // Plain text has no file name, so the name of an earlier dropped file must not stay beside it.
  droppedName.reset();
  teachText = std::string(Graphemes::prefix(*drop.text, teachTextCap));
  teachState = {};
  publish();
  return true;
}

void NotchMomentModel::takeDroppedText(const std::string& name, std::optional<std::string> text,
                                       VoiceSampleImporter::ReadFailure failure) {
  if (text) {
    droppedName = name;
    teachText = std::move(*text);
    teachState = {};
  } else {
    // A failed read changes only the state: text already in the field, and the name that goes with
    // it, are kept.
    teachState = TeachState::failed(VoiceSampleImporter::readFailureText(failure, name));
  }
  publish();
}

} // namespace orv
