#pragma once

#include "app/backend/MailDeliveryResponse.h"
#include "app/backend/MessageResponse.h"
#include "app/backend/UserResponse.h"
#include "app/notices/PillPromptModel.h"
#include "app/notices/PromptPanel.h"
#include "base/Clock.h"
#include "base/Executor.h"
#include "base/Outcome.h"
#include "platform/screens/Screens.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace orv {

class AppState;
class SettingsStore;

// The e-mail verification card: asks a signed-in account whose address is not verified for
// the six-digit code it was mailed, verifies it, can ask for a new one, and closes itself once
// the address is verified. It hangs below the notch, or sits at the bottom centre with the
// pill placement, on a screen without a notch, or where hanging would cover the top of the
// application's own window. Where that place would cover a control of another of the
// application's windows it moves to the nearest place that covers none, and it looks again
// while it is up, as those windows change. Once the deadline has passed it cannot be
// dismissed. Main thread only; replies are applied there.
class PillPromptController {
public:
  static constexpr double panelWidth = 500;
  static constexpr double panelHeight = 246;
  static constexpr double cardMargin = 20;
  static constexpr double fadeSeconds = 0.15;
  static constexpr double verifiedStay = 1.2;
  // The top of the main window the card must leave clear: a window manager's title bar (up to
  // about 40), the menu bar (about 25) and the page's top bar with its title (22 of margin and
  // 72 high) end about 160 below the frame's top.
  static constexpr double mainWindowTopStrip = 160;
  // How often a card on screen checks that it still covers none of the controls to keep clear,
  // and the step of the places it tries when it must move.
  static constexpr double keepClearInterval = 1.0;
  static constexpr double placementStep = 8;

  using PanelFactory = std::function<std::shared_ptr<PromptPanel>(PillPromptController&)>;
  template <class T> using Reply = std::function<void(Outcome<T>)>;
  struct Environment {
    Executor* main = nullptr;           // none: the main executor
    Clock* clock = nullptr;             // none: the system clock
    Screens* screens = nullptr;         // none: the panel keeps its frame
    SettingsStore* settings = nullptr;  // none: the standard store
    std::function<bool()> reduceMotion; // none: the desktop's setting
    PanelFactory makePanel;             // none: a window-less panel
    // The backend calls; replies may come on any thread. None: the standard account calls.
    std::function<void(const std::string& code, Reply<UserResponse>)> verifyEmail;
    std::function<void(Reply<MessageResponse>)> resendCode;
    // Whether the backend mails codes, asked at each showing, and the backend's address that
    // the card words the code's place by. None: the standard calls.
    std::function<void(Reply<MailDeliveryResponse>)> mailDelivery;
    std::function<std::string()> backendURL;
    // Stores a new session token; runs off the main thread. None: the secret store.
    std::function<void(const std::string& token)> saveToken;
    // The application's main window frame (global, bottom-up, with its decorations) while it
    // is shown, else none. None: no window to keep clear.
    std::function<std::optional<ScreenRect>()> mainWindowFrame;
    // What the application's other windows show that the card must leave uncovered (global,
    // bottom-up): the controls a user presses, the cards of the floating notices. None:
    // nothing beyond the main window's top.
    std::function<std::vector<ScreenRect>()> controlsToKeepClear;
  };

  struct Placement {
    ScreenRect frame;
    bool hangsFromNotch = false;
  };

  static PillPromptController& shared();
  // The application's own verify and resend calls, for environments that give none; the
  // application sets them when it starts.
  static void setStandardAccountCalls(
      std::function<void(const std::string& code, Reply<UserResponse>)> verifyEmail,
      std::function<void(Reply<MessageResponse>)> resendCode);
  static void setStandardMailDelivery(std::function<void(Reply<MailDeliveryResponse>)> call,
                                      std::function<std::string()> backendURL);
  PillPromptController();
  explicit PillPromptController(Environment environment);
  ~PillPromptController();
  PillPromptController(const PillPromptController&) = delete;
  PillPromptController& operator=(const PillPromptController&) = delete;
  // Replaces the environment; before the first show (the application's wiring).
  void configure(Environment environment);

  // The application's state, held weakly: without it the card never shows.
  void setAppState(const AppState& state);
  void clearAppState() { appState_.reset(); }

  void promptVerifyEmailIfNeeded(bool force);
  void show(const PillPrompt& prompt);
  void hide();
  void submitCode();
  void resendCode();
  void handleClose();

  PillPromptModel& model() { return model_; }
  const std::optional<PillPrompt>& current() const { return current_; }
  bool hasPromptedThisLaunch() const { return hasPromptedThisLaunch_; }
  const std::shared_ptr<PromptPanel>& panel() const { return panel_; }
  double now() const;

  // Texts of the card, worked out when it is drawn.
  static std::string title(const PillPrompt& prompt);
  // With `codePlace` (the backend sends no mail) the line says where the code is instead.
  static std::string detailLine(const PillPrompt& prompt, double now,
                                const std::string& codePlace = {});
  // The hint under the code boxes while the code is not all there.
  static constexpr const char* codeHint =
      "Enter the 6-digit code to continue: a code works for 24 hours.";
  // What a resent code says: mailed, or made where the detail line says codes are.
  static std::string resentLine(const std::string& codePlace);
  static bool showsCloseButton(const PillPrompt& prompt) { return !prompt.deadlinePassed; }
  // Where the panel goes; none without a screen. A card hanging from the notch over the top
  // strip of `mainWindow` goes to the bottom instead. Where the card would cover one of
  // `keepClear` (or that top strip), it goes to the nearest place on the screen's usable area
  // that covers none, else to the nearest that covers fewest.
  static std::optional<Placement> placement(const Screens& screens, bool pillPreferred,
                                            std::optional<ScreenRect> mainWindow = std::nullopt,
                                            const std::vector<ScreenRect>& keepClear = {});
  // The card's own rectangle in a panel frame (the panel less its transparent margin).
  static ScreenRect cardRect(const ScreenRect& panel);

private:
  static ScreenRect topStrip(const ScreenRect& window);
  template <class F> std::function<void()> onMain(F f);
  double fadeDuration() const;
  bool isShowing() const;
  // Places the panel where it covers nothing it must leave clear; with `onlyOffCovered`, only
  // when where it is now covers something. True when it moved.
  bool place(bool onlyOffCovered = false);
  void keepClearWhileShown(uint64_t generation);
  void askAboutMail();

  Environment env_;
  PillPromptModel model_;
  std::shared_ptr<PromptPanel> panel_;
  std::optional<PillPrompt> current_;
  std::weak_ptr<AppState*> appState_;
  bool hasPromptedThisLaunch_ = false;
  bool fadingOut_ = false;
  uint64_t generation_ = 0;
  std::optional<ScreenRect> placed_;
  Cancellable verifiedHide_;
  std::shared_ptr<PillPromptController*> self_;
};

} // namespace orv
