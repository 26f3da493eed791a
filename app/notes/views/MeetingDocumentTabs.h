#pragma once

#include "app/notes/MeetingDocumentMode.h"

#include <QAbstractButton>
#include <QWidget>

#include <functional>
#include <optional>
#include <string>

namespace orv {

// The meeting page's tab bar: "Clean transcript" and "Full transcript" at the leading edge, the
// meeting's length beside the full tab, a hairline under the row and a bar under the tab shown.
// Pressing the tab shown changes nothing; pressing the other calls `onModeChosen`.
class MeetingDocumentTabs : public QWidget {
public:
  explicit MeetingDocumentTabs(QWidget* parent = nullptr);

  void show(MeetingDocumentMode mode, std::optional<std::string> fullLength);
  MeetingDocumentMode mode() const { return mode_; }
  const std::optional<std::string>& fullLength() const { return fullLength_; }
  QAbstractButton* tab(MeetingDocumentMode mode) const;

  std::function<void(MeetingDocumentMode)> onModeChosen;

protected:
  void paintEvent(QPaintEvent*) override;

private:
  MeetingDocumentMode mode_ = MeetingDocumentMode::clean;
  std::optional<std::string> fullLength_;
  QAbstractButton* tabs_[2];
};

} // namespace orv
