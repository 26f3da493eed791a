#pragma once

#include <QObject>
#include <QPointer>
#include <functional>

class QWidget;

namespace orv {

class DesignAlert;

// A quit asked from the application (Ctrl+Q, the menu, the tray) while a sign-in waits in memory
// for the keyring to open: said before the application ends, since the next start would ask for
// the sign-in again. "Quit Anyway" quits; "Cancel" leaves it running to unlock the keyring.
class HeldSignInQuitQuestion : public QObject {
  Q_OBJECT
public:
  static constexpr const char* title = "Your sign-in is not saved yet";
  static constexpr const char* message =
      "The keyring is locked, so Orvindle keeps your sign-in in memory only. Unlock the keyring "
      "before you quit, or you will be asked to sign in again at the next start.";
  static constexpr const char* quitButton = "Quit Anyway";

  explicit HeldSignInQuitQuestion(QObject* parent = nullptr) : QObject(parent) {}
  // Over `window` (one question at a time); `quit` runs on "Quit Anyway" while `context` is
  // alive (the Qt context object of the answer).
  void ask(QWidget* window, const QObject* context, std::function<void()> quit);
  bool isOpen() const { return alert_ != nullptr; }

private:
  QPointer<DesignAlert> alert_;
};

} // namespace orv
