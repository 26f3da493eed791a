#pragma once

#include "app/meetings/MeetingParagraph.h"
#include "app/notes/MeetingSpeakerContext.h"

#include <QWidget>

class QLabel;

namespace orv {

class MeetingSpeakerAvatar;
class MeetingSpeakerName;

// One paragraph of the clean transcript: the speaker's avatar, then the name line (the
// renameable label, or a side-less speaker's plain label, and the timestamp) over the text.
class MeetingCleanRow : public QWidget {
public:
  MeetingCleanRow(const MeetingSpeakerContext& context, QWidget* tipLayer,
                  QWidget* parent = nullptr);

  void show(const MeetingParagraph& paragraph);
  // Follows the context (names, the label being renamed).
  void refresh();
  const MeetingParagraph& paragraph() const { return paragraph_; }
  std::string key() const { return MeetingSpeakerContext::cleanKey(paragraph_.id); }
  int heightAt(int width) const;
  // A cheap guess for rows not built yet.
  static int estimatedHeight(const MeetingParagraph& paragraph, int width);

  MeetingSpeakerAvatar* avatar() const { return avatar_; }
  MeetingSpeakerName* name() const { return name_; }
  QLabel* plainSpeaker() const { return plainSpeaker_; }
  QLabel* timestamp() const { return timestamp_; }
  QLabel* text() const { return text_; }

private:
  const MeetingSpeakerContext& context_;
  MeetingParagraph paragraph_;
  MeetingSpeakerAvatar* avatar_;
  MeetingSpeakerName* name_;
  QLabel* plainSpeaker_;
  QLabel* timestamp_;
  QLabel* text_;
};

} // namespace orv
