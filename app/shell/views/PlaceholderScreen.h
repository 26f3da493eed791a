#pragma once

#include <QString>
#include <QWidget>

#include <functional>

class QLabel;

namespace orv {

// A plain screen that names itself, with at most one action button. It holds the place of the
// main window, onboarding and sign-in until their own views exist.
class PlaceholderScreen : public QWidget {
  Q_OBJECT
public:
  PlaceholderScreen(const QString& name, const QString& detail, QWidget* parent = nullptr);
  QString screenName() const { return name_; }
  void setDetail(const QString& detail);

protected:
  // Adds a button below the name; nothing when `action` is empty.
  void addAction(const QString& title, std::function<void()> action);
  void paintEvent(QPaintEvent* event) override;

private:
  QString name_;
  class QLabel* detail_;
};

} // namespace orv
