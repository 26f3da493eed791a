#pragma once

#include "app/backend/NoteSourceContext.h"
#include "app/backend/PocketType.h"
#include "app/styles/FirstUseAsk.h"
#include "app/styles/FirstUseOutcome.h"
#include "app/styles/FirstUseStyleModel.h"
#include "base/Clock.h"
#include "base/Executor.h"
#include "base/SettingsStore.h"
#include "platform/paste/Pasteboard.h"
#include "platform/screens/Screens.h"
#include "platform/workspace/Workspace.h"

#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <utility>

namespace orv {

class PersonStyleStore;
class PersonalStyleStore;

// The question asked before the first matched take into an application or site that has no
// style yet: it decides whether the destination qualifies, builds the question, shows the card
// under the notch with the keyboard, gives the focus back to the application the user was in
// and stores the answer. Its caller is the take controller, which starts listening only once
// the completion has run. Main thread only; every delayed step runs on the main executor and
// does nothing once the controller is gone.
class FirstUseStyleController {
public:
  using Ask = FirstUseAsk;
  using Outcome = FirstUseOutcome;
  using Completion = std::function<void(const Outcome&)>;

  static constexpr double panelWidth = 560;
  static constexpr double panelHeight = 300;
  static constexpr double cardWidth = 500;
  static constexpr double cardExtraHeight = 236;
  static constexpr double fallbackNotchWidth = 185;
  static constexpr double browserHostDeadline = 0.35; // seconds
  static constexpr int returnChecks = 10;             // looks for the focus, 50 ms apart

  // A key press on the card, in the key codes of the gestures (V 9, Return 36, keypad Enter 76,
  // Escape 53); `onlyCommand`: the command key (Ctrl) alone is held, Caps Lock off.
  struct KeyDown {
    int keyCode = 0;
    bool onlyCommand = false;
  };
  static constexpr int keyV = 9;
  static constexpr int keyReturn = 36;
  static constexpr int keyEnter = 76;
  static constexpr int keyEscape = 53;

  // The window of the card: its frame in global bottom-up points, the card's size at its top
  // centre (only the card takes the pointer), the keyboard and a key monitor on its own events.
  class Panel {
  public:
    virtual ~Panel() = default;
    virtual void setFrame(const ScreenRect& frame) = 0;
    virtual void setCardSize(FirstUseStyleModel::Size size) = 0;
    virtual void setAllowsKey(bool allows) = 0;
    virtual bool isVisible() const = 0;
    // On top with the keyboard.
    virtual void makeKeyAndOrderFront() = 0;
    virtual void orderOut() = 0;
    // The handler returns true to swallow the key.
    virtual void installKeyMonitor(std::function<bool(const KeyDown&)> handler) = 0;
    virtual void removeKeyMonitor() = 0;
  };
  // Builds the panel with its views bound to the controller's model; none: it could not be built.
  using PanelFactory = std::function<std::shared_ptr<Panel>(FirstUseStyleController&)>;
  using HostLookup =
      std::function<void(int processIdentifier, std::function<void(std::optional<std::string>)>)>;

  struct Environment {
    SettingsStore& settings;
    Executor& main;
    Clock& clock;
    Screens& screens;
    Workspace& workspace;
    Pasteboard& pasteboard;
    PersonStyleStore& personStyles;
    PersonalStyleStore& personalStyles;
    PanelFactory makePanel;
    // The web host in the front tab of a browser process, from a client made for that one
    // lookup; absent: no host is ever known.
    HostLookup browserHost;
    // One of this application's windows holds the input focus.
    std::function<bool()> isActive;
    std::function<bool()> reduceMotion;           // read at each presentation; absent: off
    std::function<void()> dismissMoments;         // closes a notch moment on show; absent: none
    std::function<std::string()> accountFullName; // absent: the operating system's
    std::string ownBundleIdentifier;              // empty: this build's
  };

  explicit FirstUseStyleController(Environment environment);
  ~FirstUseStyleController();
  FirstUseStyleController(const FirstUseStyleController&) = delete;
  FirstUseStyleController& operator=(const FirstUseStyleController&) = delete;

  // The application's instance, installed by its wiring (none before).
  static FirstUseStyleController* shared();
  static void setShared(FirstUseStyleController* controller);

  // Bundle identifiers of the system's own applications, never asked about.
  static const std::set<std::string>& systemApps();

  bool shouldAsk(const NoteSourceContext& context) const;
  void askIfNeeded(const NoteSourceContext& context, std::optional<int> processIdentifier,
                   std::function<void(std::optional<Ask>)> done);
  void present(const Ask& ask, const std::optional<Workspace::Application>& returnApp,
               Completion completion);
  void close();
  void record(const Outcome& outcome, const Ask& ask);

  Ask makeAsk(const NoteSourceContext& context) const;
  void liveBrowserHost(int processIdentifier, double deadline,
                       std::function<void(std::optional<std::string>)> done);
  void finish(const Outcome& outcome);
  // Gives `app` the focus by the finish rule, then runs `then` (when set) once it is back in
  // front and this application is not active, at the latest after ten 50 ms looks.
  void returnFocus(const Workspace::Application& app, std::function<void()> then);
  // Returns whether the key is swallowed.
  bool handleKeyDown(const KeyDown& key);
  std::optional<Screen> targetScreen() const;
  static FirstUseStyleModel::Size notchSize(const Screen& screen);
  std::string userShortName() const;
  // The kind of sample asked for, from the destination's suggested output kind.
  static FirstUseStyle::PasteKind kindOf(std::optional<PocketType> pocket);

  // The take's side of a question it closes: the completion is dropped uncalled and the return
  // application handed over (and forgotten).
  void dropCompletion() { completion_ = nullptr; }
  std::optional<Workspace::Application> takeReturnApp() { return std::exchange(returnApp_, {}); }

  FirstUseStyleModel& model() { return model_; }
  const std::shared_ptr<Panel>& panel() const { return panel_; }
  bool hasCompletion() const { return bool(completion_); }
  const std::optional<Workspace::Application>& returnApp() const { return returnApp_; }
  const Environment& environment() const { return env_; }

private:
  void buildPanel();
  void installKeyMonitor();
  void removeKeyMonitor();
  void waitForReturn(Workspace::Application app, std::function<void()> then, int looks);
  bool isThisAppActive() const;
  template <class F> std::function<void()> weakly(F f);

  Environment env_;
  FirstUseStyleModel model_;
  std::shared_ptr<Panel> panel_;
  bool keyMonitor_ = false;
  Completion completion_;
  std::optional<Workspace::Application> returnApp_;
  std::shared_ptr<int> life_ = std::make_shared<int>(0);
};

} // namespace orv
