#pragma once

#include "base/DomainError.h"
#include "common/AgentCLIConfiguration.h"
#include "common/AgentCLIRequest.h"
#include "common/AgentProjectDrafts.h"

#include <cstddef>
#include <filesystem>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace orv {

class ChildProcess;

// Has Claude Code read one meeting and draft one reviewable prompt per project, without doing
// any of the work: a hidden print-mode run with read-only tools and a JSON schema for its
// answer, in a private working folder that is removed after the run. One runner per launcher
// connection; a cancel is final for it.
class AgentProjectPreparationRunner {
public:
  static constexpr size_t promptLimit = 7999999;
  static constexpr size_t outputLimit = 4000000;
  static constexpr double pollSeconds = 0.05;
  static constexpr double killGraceSeconds = 1.0;
  static constexpr size_t maxProjects = 20;
  static constexpr double serviceTimeoutSeconds = 240;
  static constexpr const char* folderPrefix = "Orvindle-Preparation-";

  static constexpr const char* tooLargeText = "This meeting is too large to prepare in one pass.";
  static constexpr const char* timedOutText =
      "Preparing projects timed out. Check Claude Code and Drive, then try again.";
  static constexpr const char* runningOutputText =
      "Claude returned too much output. Try a shorter meeting excerpt.";
  static constexpr const char* finalOutputText = "Claude returned too much output.";
  static constexpr const char* incompleteText = "Claude did not return complete structured "
                                                "project drafts. Check its CLI sign-in and try "
                                                "again.";
  static constexpr const char* invalidDraftsText =
      "Claude returned incomplete or duplicate project drafts. Try preparing them again.";
  static constexpr const char* usageLimitText =
      "Claude Code has reached its subscription usage limit. Try preparing projects after the "
      "limit resets; no project execution was started.";
  static constexpr const char* signInText =
      "Sign in to Claude Code with your subscription, then prepare projects again.";
  static constexpr const char* genericFailureText =
      "Claude preparation stopped before completing. Check its subscription sign-in and "
      "connected Google Drive, then retry.";
  static constexpr const char* cancelledReplyText = "Project preparation was cancelled.";

  // Runs the preparation; blocks the calling thread for the whole run (at most `timeoutSeconds`
  // plus the kill grace). Throws CancellationError, AgentCLIError, the preparation's
  // DomainError, DecodeError or std::system_error.
  AgentProjectDrafts prepare(const AgentCLIConfiguration& configuration,
                             const AgentCLIRequest& request, double timeoutSeconds);
  // Marks the runner cancelled and stops its child, if any. Any thread, any time.
  void cancel();

  // The fixed preparation text followed by the request's compact JSON (keys in field order);
  // throws AgentCLIError::emptyNote for a blank transcript and note.
  static std::string preparationPrompt(const AgentCLIRequest& request);
  static const std::string& preparationText();
  static const std::string& preparationSchema();
  static const std::vector<std::string>& preparationAllowedTools();
  static const std::vector<std::string>& preparationDeniedTools();
  // The "--settings" object: hooks off, the two tool lists as permissions (keys sorted).
  static std::string preparationSettings();
  // The child's arguments; throws AgentCLIError::invalidArguments for a model holding NUL.
  static std::vector<std::string> preparationArguments(const AgentCLIConfiguration& configuration);
  // The drafts in the standard output of a zero exit; throws what is wrong with it.
  static AgentProjectDrafts parsePreparationOutput(std::string_view output);
  // The error to report for the standard output of a non-zero exit.
  static DomainError preparationFailure(std::string_view output);
  // Asks the child to stop and kills it a second later if it has not; returns at once.
  static void stopPreparationProcess(const std::shared_ptr<ChildProcess>& child);

private:
  AgentProjectDrafts run(const AgentCLIConfiguration& configuration, const AgentCLIRequest& request,
                         double timeoutSeconds);
  void await(const std::shared_ptr<ChildProcess>& child, const std::filesystem::path& folder,
             double timeoutSeconds);
  bool isCancelled();

  std::mutex lock_;
  std::shared_ptr<ChildProcess> process_;
  bool cancelled_ = false;
  bool busy_ = false;
};

} // namespace orv
