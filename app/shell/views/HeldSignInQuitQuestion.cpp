/*
 * Asks through an alert that deletes itself on closing, so the guarded pointer turns null by
 * itself and a later request can open a new one.
 */
#include "app/shell/views/HeldSignInQuitQuestion.h"

#include "app/design/views/DesignAlert.h"
#include "base/Log.h"

namespace orv {

void HeldSignInQuitQuestion::ask(QWidget* window, const QObject* context,
                                 std::function<void()> quit) {
  // A repeated request brings the open alert forward and drops its own `quit`; the first one
  // stands.
  if (alert_) {
    alert_->raise();
    return;
  }
  Log::line("App", "Quit asked while the sign-in waits in memory for the keyring: asked first");
  auto* box = new DesignAlert(title, message, window);
  box->addButton("Cancel", DesignAlert::Role::cancel);
  QAbstractButton* quits = box->addButton(quitButton, DesignAlert::Role::destructive, true);
  box->setAttribute(Qt::WA_DeleteOnClose);
  connect(box, &QDialog::finished, context, [box, quits, quit = std::move(quit)] {
    // Cancelling, or closing without a button, quits nothing.
    if (box->clickedButton() != quits)
      return;
    Log::line("App", "Quit anyway: the sign-in held in memory is not kept");
    quit();
  });
  alert_ = box;
  box->open();
}

} // namespace orv
