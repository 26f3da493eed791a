#pragma once

#include "app/meetings/panel/views/MeetingPanelCard.h"
#include "common/MeetingSpeaker.h"

#include <QImage>

#include <memory>

class QLabel;
class QPushButton;

namespace orv {

class MeetingLiveModel;
class MeetingSpeakerRenamePopover;

// One speaker of the people tab: avatar (picture, initials or the person symbol) in the
// speaker's colour with a pulsing ring while they talk, the name with its rename button and
// where it came from, the share of the talk time with its bar, and the talk time.
class MeetingSpeakerCard : public MeetingPanelCard {
public:
  MeetingSpeakerCard(MeetingLiveModel& model, Clock& clock, QWidget* parent = nullptr);
  ~MeetingSpeakerCard() override;

  void show(const MeetingSpeaker& speaker);
  const MeetingSpeaker& speaker() const { return speaker_; }
  bool isCurrentSpeaker() const;
  QStringList texts() const;
  QPushButton* renameButton() const { return rename_; }
  MeetingSpeakerRenamePopover* beginRename();
  // The ring's opacity now: 1 still, else swinging 1 to 0.3 over 0.9 s.
  double ringOpacity() const;

private:
  MeetingLiveModel& model_;
  MeetingSpeaker speaker_;
  TimePoint pulseStart_;
  bool still_;
  QWidget* avatar_;
  QPushButton* rename_;
  QLabel* you_;
  QWidget* waveform_;
  QLabel* source_;
  QLabel* percent_;
  QLabel* time_;
  QWidget* bar_;
  QTimer pulse_;
};

} // namespace orv
