#pragma once

#include "app/meetings/MeetingParagraph.h"
#include "app/notes/MeetingSpeakerContext.h"

#include <QWidget>

class QLabel;

namespace orv {

class MeetingSpeakerName;

// One line of the full transcript: the timestamp column (kept, empty, when the line has none),
// the side's dot and renameable name (or a side-less speaker's plain label), then the text.
// A line without a speaker shows its text alone, in tertiary italics.
class MeetingFullRow : public QWidget {
public:
  MeetingFullRow(const MeetingSpeakerContext& context, QWidget* tipLayer,
                 QWidget* parent = nullptr);

  void show(const MeetingParagraph& paragraph);
  void refresh();
  const MeetingParagraph& paragraph() const { return paragraph_; }
  std::string key() const { return MeetingSpeakerContext::fullKey(paragraph_.id); }
  int heightAt(int width) const;
  static int estimatedHeight(const MeetingParagraph& paragraph, int width);

  QLabel* timestamp() const { return timestamp_; }
  QWidget* dot() const { return dot_; }
  MeetingSpeakerName* name() const { return name_; }
  QLabel* plainSpeaker() const { return plainSpeaker_; }
  QLabel* text() const { return text_; }

protected:
  void paintEvent(QPaintEvent*) override;

private:
  const MeetingSpeakerContext& context_;
  MeetingParagraph paragraph_;
  QLabel* timestamp_;
  QWidget* dot_;
  MeetingSpeakerName* name_;
  QLabel* plainSpeaker_;
  QLabel* text_;
};

} // namespace orv
