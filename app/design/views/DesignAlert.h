#pragma once

#include <QAbstractButton>
#include <QDialog>
#include <QList>
#include <QPointer>

class QHBoxLayout;
class QLabel;

namespace orv {

// A window-modal question or notice in the application's own look: the title once, in the body
// as its heading, the message under it, and the buttons at the bottom right in the order added.
// Escape ends it as the cancel button would; Return presses the default button.
class DesignAlert : public QDialog {
  Q_OBJECT
public:
  enum class Role { cancel, destructive, primary };

  DesignAlert(const QString& title, const QString& message, QWidget* parent = nullptr);

  // A button that ends the alert; the first cancel button is also what Escape means. The cancel
  // button is the default unless `isDefault` marks another.
  QAbstractButton* addButton(const QString& text, Role role, bool isDefault = false);
  QList<QAbstractButton*> buttons() const { return buttons_; }
  // The button that ended the alert; the cancel button after Escape; none while it is open.
  QAbstractButton* clickedButton() const { return clicked_; }
  QString title() const;
  QString message() const;
  void setMessage(const QString& message);

  void reject() override;

protected:
  void paintEvent(QPaintEvent* event) override;
  void showEvent(QShowEvent* event) override;

private:
  QLabel* title_;
  QLabel* message_;
  QHBoxLayout* buttonRow_;
  QList<QAbstractButton*> buttons_;
  QPointer<QAbstractButton> cancel_;
  QPointer<QAbstractButton> default_;
  QPointer<QAbstractButton> clicked_;
};

} // namespace orv
