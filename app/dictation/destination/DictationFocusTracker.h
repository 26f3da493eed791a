#pragma once

#include "app/backend/NoteSourceContext.h"
#include "app/backend/PocketType.h"
#include "base/Executor.h"
#include "platform/workspace/Workspace.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace orv {

// Follows the destination during one take: every application brought to the front (ours
// excepted), the host of the browser tab in front, and at the end whether the output kind is
// obvious or the user must be asked. Main thread only; the workspace may report activations on
// any thread, and they are carried over to the main executor first.
class DictationFocusTracker {
public:
  // The browser host shown by a process's front tab; `done` may run on any thread and answers
  // nothing when the host cannot be read.
  using HostLookup = std::function<void(int processIdentifier,
                                        std::function<void(std::optional<std::string>)> done)>;
  using ChangeCallback = std::function<void(const std::optional<NoteSourceContext>&)>;

  struct StyleDecision {
    enum class Kind { confident, ask };
    Kind kind = Kind::ask;
    PocketType pocket = PocketType::note; // confident only
    NoteSourceContext app;                // confident only: the source it was decided for
    std::string reason;                   // ask only

    static StyleDecision confident(PocketType pocket, NoteSourceContext app) {
      return {Kind::confident, pocket, std::move(app), {}};
    }
    static StyleDecision ask(std::string reason) {
      return {Kind::ask, PocketType::note, {}, std::move(reason)};
    }
    bool operator==(const StyleDecision& other) const {
      if (kind != other.kind)
        return false;
      return kind == Kind::ask ? reason == other.reason
                               : pocket == other.pocket && app == other.app;
    }
  };

  struct Environment {
    Workspace& workspace;
    Executor& main;
    HostLookup browserHost; // absent: no host is ever known
    // Whether a destination is a coding tool (never asked about, however many were visited).
    std::function<bool(const NoteSourceContext&)> isCodingTool;
    std::string ownBundleIdentifier = ORV_BUNDLE_ID;
    // A window of this process is ours whatever identity the desktop gives it.
    int ownProcessIdentifier = currentProcessIdentifier();
  };

  explicit DictationFocusTracker(Environment environment);
  // Stops as well: a forgotten stop would leave the workspace calling a freed tracker.
  ~DictationFocusTracker();
  DictationFocusTracker(const DictationFocusTracker&) = delete;
  DictationFocusTracker& operator=(const DictationFocusTracker&) = delete;

  void start(ChangeCallback onChange);
  void stop(); // safe to call more than once
  void styleDecision(std::function<void(StyleDecision)> done);
  void refreshCurrentHost(std::function<void()> done);

  const std::vector<NoteSourceContext>& visited() const { return visited_; }
  const std::optional<NoteSourceContext>& current() const { return current_; }

  // `first`, then the suggested kinds of the visited sources (last visited first), then the
  // default order; distinct, never custom, at most `limit`.
  static std::vector<PocketType> styleChoices(std::optional<PocketType> first,
                                              const std::vector<NoteSourceContext>& visited,
                                              size_t limit);
  static void appendStyleChoice(std::optional<PocketType> kind, std::vector<PocketType>& list,
                                size_t limit);
  static int currentProcessIdentifier();
  // "A and B", "A, B and C".
  static std::string joinedNames(const std::vector<NoteSourceContext>& visited);

private:
  void record(const NoteSourceContext& source);
  void lookUpHost(const NoteSourceContext& source);
  void applyHost(const std::optional<std::string>& host,
                 const std::optional<std::string>& bundleIdentifier);
  void applicationDidActivate(const std::optional<Workspace::Application>& app);
  std::optional<Workspace::Application>
  frontmostBrowser(const std::optional<std::string>& bundleIdentifier) const;

  Environment env_;
  std::vector<NoteSourceContext> visited_;
  std::optional<NoteSourceContext> current_;
  std::optional<int> observer_;
  ChangeCallback onChange_;
  std::shared_ptr<int> hostTask_; // the pending lookup; reset to cancel it
  std::shared_ptr<DictationFocusTracker*> self_;
};

} // namespace orv
