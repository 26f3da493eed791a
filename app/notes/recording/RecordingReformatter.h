#pragma once

#include "app/backend/EnhanceRequest.h"
#include "app/backend/OutputType.h"
#include "app/backend/PocketType.h"
#include "app/notes/recording/NoteTemplate.h"
#include "base/Executor.h"
#include "base/Signal.h"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace orv {

class Pasteboard;
class SettingsStore;
class VoiceService;

// Re-formatting a finished recording into another kind of document: the customise sheet's
// choice goes to the backend's enhancement endpoint and the reply replaces the editor's text.
// The five output types offered for the user's role are prepared in the background when the
// sheet opens, so that choosing one of them applies at once.
//
// Everything here runs on the main executor; the requests run on the backend client's
// transfer thread and their results hop back. Each recording has a generation number: a
// result that belongs to an earlier recording is dropped, never stored or applied.
class RecordingReformatter {
public:
  // The texts of the recording screen's `done` state.
  struct DoneState {
    std::string transcript;
    std::optional<std::string> enhanced;
    std::optional<std::string> title;
    bool operator==(const DoneState&) const = default;
  };
  // A prepared result: the backend's text and its title, if any.
  struct Prepared {
    std::string text;
    std::optional<std::string> title;
    bool operator==(const Prepared&) const = default;
  };
  // The running preparation of one opening of the sheet.
  struct Preparation {
    uint64_t serial = 0;
    uint64_t generation = 0;
    int pending = 0;
    Cancellable cancel;
  };

  // What the re-formatting reads and writes of the recording screen.
  struct Host {
    std::function<std::optional<DoneState>()> doneState; // none outside the `done` state
    std::function<void(DoneState)> setDoneState;
    std::function<void(const std::string&)> setEditableText;
    std::function<void(const std::string&)> setEditableTitle;
    std::function<void()> showCopied; // the screen's "Copied!" for 2 s
    // A re-formatting the user chose failed: the text tells why.
    std::function<void(const std::string&)> showFailure;
  };
  struct Environment {
    VoiceService& voice;
    SettingsStore& settings; // "userRole", "userName", "autoCopyEnabled"
    Pasteboard& pasteboard;
    Executor& main;
  };

  static constexpr const char* templatePromptPrefix =
      "Format the output using this template structure:\n";
  // What the user reads when the backend sent the transcript back as it was (it rewrites
  // nothing without a language model).
  static constexpr const char* unchangedText =
      "The server sent the text back unchanged, so nothing was rewritten. It may have no "
      "language model set up.";

  // Whether an answer is the transcript as it was sent, with no title: no re-formatting.
  static bool isUnchanged(const Prepared& answer, const std::string& transcript);

  RecordingReformatter(Environment environment, Host host);
  ~RecordingReformatter(); // cancels every request still running
  RecordingReformatter(const RecordingReformatter&) = delete;
  RecordingReformatter& operator=(const RecordingReformatter&) = delete;

  // The kind of request an output type sends: output types of one pocket type send the same.
  static PocketType pocketForOutputType(OutputType type);
  // The request of every re-formatting: the plain transcript, never the editor's text.
  EnhanceRequest request(const std::string& transcript, PocketType pocket,
                         std::optional<std::string> customPrompt = std::nullopt) const;

  // The done face's "Customise": nothing while a re-formatting runs; else prepares the offered
  // output types and shows the sheet.
  void customise();
  // Starts requests for the five output types of the current role, unless a result is already
  // stored or the done state has no transcript.
  void preProcessCustomisations();
  // The sheet's choices; both close the sheet and return at once.
  void applyOutputType(OutputType type, std::optional<std::string> title, std::string transcript);
  void applyTemplate(const NoteTemplate& chosen, std::string transcript,
                     std::optional<std::string> title);
  // Puts a result in the editor and the done state, and on the pasteboard when auto-copy is on.
  void applyReformatting(const std::string& text, const std::optional<std::string>& newTitle,
                         const std::string& transcript, const std::optional<std::string>& title);
  // The sheet's two actions as the screen wires them: the choice with the done state's title
  // and transcript (none and empty outside `done`).
  void chooseOutputType(OutputType type);
  void chooseTemplate(const NoteTemplate& chosen);
  // The sheet's close button and the backdrop.
  void dismissCustomiseSheet();
  // A new recording: empties the cache, cancels what runs and forgets the busy state.
  void resetForNewRecording();

  bool showCustomiseSheet() const { return showCustomiseSheet_; }
  bool isEnhancingInline() const { return isEnhancingInline_; }
  const std::map<std::string, Prepared>& preProcessedResults() const {
    return preProcessedResults_;
  }
  const std::shared_ptr<Preparation>& preProcessingTask() const { return preProcessingTask_; }
  uint64_t recordingGeneration() const { return generation_; }
  // The screen's done state, none in any other state.
  std::optional<DoneState> doneState() const;

  // Told after any of the fields above changed.
  Signal<> changed;

private:
  using Result = std::function<void(std::optional<Prepared>, std::string error)>;
  // One request whose answer comes back on the main executor while this object lives.
  void send(EnhanceRequest request, const std::string& transcript, Cancellable cancel, Result done);
  void finishInline(uint64_t generation, std::optional<Prepared> result, const std::string& error,
                    const char* failureLine, const std::string& transcript,
                    const std::optional<std::string>& title);

  Environment env_;
  Host host_;
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
  bool showCustomiseSheet_ = false;
  bool isEnhancingInline_ = false;
  std::map<std::string, Prepared> preProcessedResults_;
  std::shared_ptr<Preparation> preProcessingTask_;
  std::vector<Cancellable> running_; // every request of this recording, for the reset
  uint64_t generation_ = 1;
  uint64_t nextSerial_ = 1;
};

} // namespace orv
