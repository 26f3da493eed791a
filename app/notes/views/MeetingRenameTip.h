#pragma once

#include <QWidget>

#include <string>

class QLabel;

namespace orv {

// The hint under a rename field: "Renames 3 lines by Them. Enter to save, Esc to cancel", the
// count in bold accent, on a small card with a shadow.
class MeetingRenameTip : public QWidget {
public:
  explicit MeetingRenameTip(QWidget* parent = nullptr);

  void show(int lines, const std::string& name);
  static std::string text(int lines, const std::string& name);
  std::string plainText() const { return text_; }
  // Where the card itself starts inside the widget (the rest is room for the shadow).
  static constexpr int shadowRoom = 14;

protected:
  void paintEvent(QPaintEvent*) override;

private:
  QLabel* label_;
  std::string text_;
};

} // namespace orv
