#pragma once

#include <QRectF>
#include <QString>
#include <QStringList>

#include <vector>

class QPainter;

namespace orv {

// The finished meeting note of the after-meeting scene as a small mock window of the notes
// view: title bar with the follow-up apps' badges, title, meta line, summary, three actions
// and two prompts, the first prompt's pill reading "Copied" when `copied`. It fills whatever
// rectangle it is given (callers use 640 × 430 through OnbScaledWindow); what passes the
// bottom is cut off by the rounded clip.
struct OnbNoteWindow {
  static constexpr double designWidth = 640;
  static constexpr double designHeight = 430;
  static constexpr double titleBarHeight = 52;

  bool copied = false;
  // The palette's dark values (the onboarding) or its light ones.
  bool darkAppearance = true;

  // The demo colleague named in the summary and the actions.
  static QString colleague();
  static QString title();   // "Site walkthrough, 14 Rata Street"
  static QString summary(); // two sentences
  static QStringList metaTexts();
  struct Action {
    QString title;
    QString owner;
  };
  static std::vector<Action> actions();
  static QStringList prompts();

  void paint(QPainter& painter, const QRectF& window) const;
};

} // namespace orv
