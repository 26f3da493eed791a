#pragma once

#include "app/backend/Note.h"
#include "base/Clock.h"
#include "base/Executor.h"
#include "base/ScopedCancellable.h"

#include <QAbstractButton>
#include <QFrame>

#include <functional>
#include <optional>

class QLabel;
class QMenu;

namespace orv {

class NoteShareButton;
class NoteIntentIconRow;
class IntegrationManager;

// One card of the note library: source tile and length, title and star, a two-line preview,
// the age, the meeting badge, the follow-up icons, play and share. A click or Space/Return
// opens the note, a half-second press selects it, a secondary click opens its menu.
class LibraryNoteRow : public QFrame {
public:
  // What the card shows of the window's state, read at each draw.
  // The play button of a meeting note, whose audio is not played here.
  static std::string meetingAudioText();
  struct Look {
    bool checked = false;
    bool open = false;
    bool previewing = false;
    bool isSelectMode = false;
    bool starred = false;
    bool hasRecording = false;
    bool isMeeting = false; // a meeting's audio stays with its tracks, not in the notes cache
    bool hasSearchQuery = false;
    bool signedIn = false;
    // The player's marks for this note.
    bool loading = false;
    bool failed = false;
    bool playing = false;
    std::string ageText;
    bool operator==(const Look&) const = default;
  };
  struct Actions {
    std::function<void()> open;
    std::function<void()> enterSelectMode;
    std::function<void()> toggleStar;
    std::function<void()> copyText;
    std::function<void()> deleteNote;
    std::function<void()> togglePlayback;
    std::function<void(bool)> setPreviewing;
  };

  static constexpr int tileWithSource = 62;
  static constexpr int tileWithoutSource = 32;
  static constexpr double dimOpacity = 0.45;
  static constexpr double longPressSeconds = 0.5;
  static constexpr int longPressSlop = 10;

  LibraryNoteRow(Note note, Look look, Actions actions, const Clock& clock, Executor& timers,
                 IntegrationManager* integrations, QWidget* parent = nullptr);

  void setLook(Look look);
  const Note& note() const { return note_; }
  const Look& look() const { return look_; }
  // The card's height for a note, known before the card exists (the list places cards by it).
  static int heightFor(const Note& note);
  // The tile's side: 62 when the note names a source (untrimmed), else 32.
  static int tileSize(const Note& note);
  // The age text: relative wording of a readable date (future as now), else the text itself.
  static std::string ageText(const Note& note, WallTime now);
  // Whether that text counts seconds: the note is less than a minute old (or dated ahead).
  static bool ageCountsSeconds(const Note& note, WallTime now);
  // The follow-up icons are shown.
  bool hasIcons() const { return hasIcons_; }

  // The context menu, built as it opens.
  QMenu* makeContextMenu();

  // Parts, for tests.
  QWidget* tile() const { return tile_; }
  QLabel* lengthLabel() const { return length_; }
  QLabel* titleLabel() const { return title_; }
  QWidget* starMark() const { return star_; }
  QLabel* previewLabel() const { return preview_; }
  // The first two lines of `text` at `width`, the second elided when more follows.
  static QString twoLines(const QString& text, const QFont& font, int width);
  QLabel* ageLabel() const { return age_; }
  QLabel* meetingBadge() const { return badge_; }
  QAbstractButton* playButton() const { return play_; }
  NoteShareButton* shareButton() const { return share_; }
  NoteIntentIconRow* intentRow() const { return intents_; }
  QWidget* selectionMark() const { return mark_; }
  // The opacity of the dimmed parts.
  double contentOpacity() const;

protected:
  void paintEvent(QPaintEvent*) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void contextMenuEvent(QContextMenuEvent* event) override;
  void resizeEvent(QResizeEvent*) override;

private:
  void apply();
  void cancelPress();

  Note note_;
  Look look_;
  Actions actions_;
  const Clock& clock_;
  Executor& timers_;
  bool hasIcons_ = false;
  std::optional<QPoint> pressAt_;
  ScopedCancellable pressTimer_;
  bool longPressed_ = false;

  QWidget* tile_ = nullptr;
  QLabel* length_ = nullptr;
  QLabel* title_ = nullptr;
  QWidget* star_ = nullptr;
  QLabel* preview_ = nullptr;
  QString previewText_; // the whole preview, shown in at most two lines
  QLabel* age_ = nullptr;
  QLabel* badge_ = nullptr;
  QAbstractButton* play_ = nullptr;
  NoteShareButton* share_ = nullptr;
  NoteIntentIconRow* intents_ = nullptr;
  QWidget* mark_ = nullptr;
  std::vector<QWidget*> dimmed_;
};

} // namespace orv
