#pragma once

#include <QWidget>

#include <functional>
#include <string>
#include <vector>

class QButtonGroup;
class QPushButton;

namespace orv {

// A row of pill segments, one per option in order; the selected one is drawn chosen and a click
// on another hands its index to `onSelect` (the caller stores it and sets the selection back).
class PillSegmentedControl : public QWidget {
  Q_OBJECT
public:
  PillSegmentedControl(const std::string& title, const std::vector<std::string>& labels,
                       int selection, std::function<void(int)> onSelect, QWidget* parent = nullptr);
  void setSelection(int index);
  int selection() const { return selection_; }
  QPushButton* segment(int index) const;
  int count() const { return int(segments_.size()); }

private:
  void restyle();
  int selection_;
  std::vector<QPushButton*> segments_;
  std::function<void(int)> onSelect_;
};

} // namespace orv
