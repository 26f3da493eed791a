#pragma once

#include <QWidget>

#include <string>
#include <vector>

class QLabel;

namespace orv {

class FirstUseButton;
class FirstUseCardHeader;
class FirstUseStyleModel;
class StyleChipFlow;

// The read stage of the first-use card: what was learnt from the samples ("Got it. You write
// like this:"), the habit chips, and "Add another" beside the primary "Looks right, start".
class FirstUseReadContent : public QWidget {
  Q_OBJECT
public:
  FirstUseReadContent(FirstUseStyleModel& model, QWidget* parent = nullptr);
  void refresh();

  FirstUseCardHeader* header() const { return header_; }
  const std::vector<QLabel*>& chips() const { return chipLabels_; }
  FirstUseButton* addAnother() const { return addAnother_; }
  FirstUseButton* start() const { return start_; }

private:
  FirstUseStyleModel& model_;
  FirstUseCardHeader* header_;
  QWidget* chipBox_;
  StyleChipFlow* chipFlow_;
  std::vector<QLabel*> chipLabels_;
  std::vector<std::string> shownChips_;
  FirstUseButton* addAnother_;
  FirstUseButton* start_;
};

} // namespace orv
