#pragma once

#include "app/meetings/panel/MeetingModelWatch.h"
#include "app/meetings/panel/views/MeetingKeyedCards.h"
#include "app/meetings/panel/views/MeetingSpeakerCard.h"
#include "base/Clock.h"

#include <QWidget>

#include <map>
#include <memory>
#include <vector>

class QLabel;
class QVBoxLayout;

namespace orv {

class MeetingLiveModel;

// The people tab: one speaker card per speaker, the owner first and then by talk time, and
// below them the invited attendees not heard yet. Speaker cards are kept by speaker ID.
class MeetingPeopleSection : public QWidget {
public:
  MeetingPeopleSection(std::shared_ptr<MeetingLiveModel> model, Clock& clock,
                       QWidget* parent = nullptr);
  ~MeetingPeopleSection() override;

  bool showsEmptyState() const;
  QString countText() const;
  std::vector<std::string> speakerIDs() const { return cards_.order(); }
  QStringList invitedNames() const;
  MeetingSpeakerCard* card(const std::string& speakerID) const;

private:
  void refresh();

  std::shared_ptr<MeetingLiveModel> model_;
  Clock& clock_;
  QLabel* count_;
  QWidget* empty_;
  QVBoxLayout* speakers_;
  QWidget* invited_;
  QVBoxLayout* invitedCards_;
  MeetingKeyedCards<MeetingSpeakerCard> cards_;
  MeetingModelWatch watch_;
};

} // namespace orv
