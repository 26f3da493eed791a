#pragma once

#include "app/meetings/panel/MeetingTranscriptBlock.h"
#include "app/meetings/panel/views/MeetingPanelCard.h"

#include <QColor>

#include <functional>
#include <map>

class QLabel;
class QPushButton;
class QVBoxLayout;

namespace orv {

class MeetingTranscriptSectionModel;

// One speaker block of the transcript: the speaker's dot (with a ring for the one talking),
// name (a button that opens the rename popover) and start time, then one row per segment.
// A segment that is not final yet is italic and grows in place.
class MeetingTranscriptBlockCard : public MeetingPanelCard {
public:
  struct Look {
    std::string name;
    std::optional<QColor> color; // none: no known speaker
    bool isCurrentSpeaker = false;
    bool operator==(const Look&) const = default;
  };

  MeetingTranscriptBlockCard(const MeetingTranscriptSectionModel& state, Clock& clock,
                             QWidget* parent = nullptr);

  void show(const MeetingTranscriptBlock& block, const Look& look);
  // The card's height at `width` as its own layout gives it.
  int heightAt(int width) const;
  // A close guess of the height a card of `block` would have at `width`, without building it:
  // the list sizes the blocks it has not built yet with it.
  static int estimatedHeight(const MeetingTranscriptBlock& block, int width);
  const MeetingTranscriptBlock& block() const { return block_; }
  QPushButton* nameButton() const { return name_; }
  QWidget* row(const std::string& segmentID) const;
  std::function<void()> onNamePressed;

private:
  const MeetingTranscriptSectionModel& state_;
  MeetingTranscriptBlock block_;
  std::optional<Look> look_; // what is shown, to skip redoing an unchanged card
  QWidget* dot_;
  QPushButton* name_;
  QLabel* time_;
  QVBoxLayout* rows_;
  std::map<std::string, QLabel*> rowsByID_;
};

} // namespace orv
