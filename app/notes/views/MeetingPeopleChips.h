#pragma once

#include "app/notes/MeetingSpeakerContext.h"

#include <QWidget>

#include <map>

class QHBoxLayout;
class QLabel;

namespace orv {

class MeetingSpeakerAvatar;
class MeetingSpeakerName;

// One capsule per side of the meeting, the user's first: avatar, renameable name, "(you)" on
// the user's side, and a "Name" prompt while the side has no name and is not being renamed.
class MeetingPeopleChips : public QWidget {
public:
  using Side = MeetingParagraph::Side;

  MeetingPeopleChips(const MeetingSpeakerContext& context, QWidget* tipLayer,
                     QWidget* parent = nullptr);

  // Follows the context's speakers and names.
  void refresh();

  // The chip parts of a side; null when the side has no chip.
  QWidget* chip(Side side) const;
  MeetingSpeakerAvatar* avatar(Side side) const;
  MeetingSpeakerName* name(Side side) const;
  QLabel* youMark(Side side) const;
  QLabel* namePrompt(Side side) const;

private:
  struct Chip;
  const Chip* find(Side side) const;

  const MeetingSpeakerContext& context_;
  QWidget* tipLayer_;
  QHBoxLayout* row_;
  std::map<std::string, Chip*> chips_; // by "you" / "them"
};

} // namespace orv
