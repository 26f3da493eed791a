#pragma once

#include "app/notes/MeetingSpeakerContext.h"

#include <QColor>
#include <QFont>
#include <QPointer>
#include <QWidget>

#include <optional>
#include <string>

class QLineEdit;

namespace orv {

class MeetingRenameTip;

// A speaker label of the meeting page. Shown: the side's name (italic while the side has no
// name of its own), a faint box under the pointer, a click starts the rename. Renaming (while
// the context's `editing` holds this label's key): a one-line field with the rename tip under
// it. Return commits, Escape cancels, losing focus while still renaming commits (a press on
// another label moves the rename there instead); a blank draft is a cancel. The tip lives on
// `tipLayer` so that it is drawn over the rows below.
class MeetingSpeakerName : public QWidget {
public:
  using Side = MeetingParagraph::Side;

  MeetingSpeakerName(const MeetingSpeakerContext& context, QWidget* tipLayer,
                     QWidget* parent = nullptr);
  ~MeetingSpeakerName() override;

  void show(Side side, std::string key, QFont font, QColor color,
            std::optional<std::string> fallback);
  // Follows the context: its names and whether this label is being renamed.
  void refresh();

  const std::string& key() const { return key_; }
  Side side() const { return side_; }
  bool isEditing() const { return editing_; }
  QString shownText() const;
  bool isItalic() const;
  bool isHovered() const { return hovered_; }
  QLineEdit* field() const { return field_; }
  MeetingRenameTip* tip() const { return tip_; }
  // Puts the tip 32 pt under the field's top-left corner.
  void placeTip();

  void beginEditing();
  void commit();
  void cancel();

  QSize sizeHint() const override;
  QSize minimumSizeHint() const override { return sizeHint(); }

protected:
  void paintEvent(QPaintEvent*) override;
  void enterEvent(QEnterEvent*) override;
  void leaveEvent(QEvent*) override;
  void mousePressEvent(QMouseEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

private:
  MeetingResolvedSpeaker resolved() const;
  void enterRename();
  void leaveRename();

  const MeetingSpeakerContext& context_;
  QPointer<QWidget> tipLayer_;
  Side side_ = Side::them;
  std::string key_;
  QFont font_;
  QColor color_;
  std::optional<std::string> fallback_;
  bool editing_ = false;
  bool closing_ = false;
  bool hovered_ = false;
  QLineEdit* field_ = nullptr;
  QPointer<MeetingRenameTip> tip_;
};

} // namespace orv
