#pragma once

#include "app/dictation/corrections/TranscriptReview.h"

#include <QFrame>

#include <functional>
#include <vector>

class QPushButton;
class QVBoxLayout;

namespace orv {

// The wording check: the words of a note to check against the recording, each with its count,
// a suggestion when there is one, the sentence around it and "It is correct".
class NoteWordingPanel : public QFrame {
public:
  NoteWordingPanel(std::function<void()> onClose,
                   std::function<void(const TranscriptReview::Finding&)> onAccept,
                   QWidget* parent = nullptr);

  void setFindings(const std::vector<TranscriptReview::Finding>& findings);

  // The rows' "It is correct" buttons, in list order (tests).
  std::vector<QPushButton*> acceptButtons() const { return accepts_; }
  QPushButton* closeButton() const { return close_; }
  QString visibleText() const; // every label's text, one a line

  static constexpr const char* explanation =
      "Numbers and prices are left alone on purpose. These are words the spell checker does not "
      "know and you have not saved, most repeated first.";
  static constexpr const char* nothingText =
      "Nothing stood out. Every word is either a real word, or one you have already taught "
      "Orvindle in Your Words.";

private:
  QWidget* row(const TranscriptReview::Finding& finding);

  std::function<void(const TranscriptReview::Finding&)> onAccept_;
  std::vector<TranscriptReview::Finding> findings_;
  QVBoxLayout* body_ = nullptr;
  QPushButton* close_ = nullptr;
  std::vector<QPushButton*> accepts_;
};

} // namespace orv
