/*
 * Shows one transcript paragraph in a row whose widgets are built once and then reused. The
 * constructor lines up the columns, and show() copies the paragraph, fills the labels and picks
 * which speaker widget is visible. Names come through the shared context, held by reference, so it
 * must outlive the row; refresh() re-reads them without a new paragraph. A row that exists is
 * measured by heightAt, and one not yet built is guessed by estimatedHeight from the same
 * constants.
 */
#include "app/notes/views/MeetingFullRow.h"

#include "app/dictation/take/views/ColorDot.h"

#include "app/meetings/MeetingSpeakerColor.h"
#include "app/notes/views/MeetingDocumentStyle.h"
#include "app/notes/views/MeetingSpeakerName.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>

#include <algorithm>

namespace orv {
namespace {

// The constructor's layout and estimatedHeight both use these, so a change here moves the real and
// the guessed heights together.
constexpr int timestampWidth = 42;
constexpr int columnGap = 10;
constexpr int rowPad = 7;

// Plain text keeps a "<" in a name or timestamp as typed. The constructor switches only the text
// label to rich text, and spaced() escapes what goes into it.
QLabel* textLabel(QWidget* parent) {
  auto* label = new QLabel(parent);
  label->setTextFormat(Qt::PlainText);
  return label;
}

// Sets both text roles, so the colour holds whichever of them the label draws with.
void setLook(QLabel* label, const QFont& font, const QColor& color) {
  label->setFont(font);
  QPalette palette = label->palette();
  palette.setColor(QPalette::WindowText, color);
  palette.setColor(QPalette::Text, color);
  label->setPalette(palette);
}

} // namespace

MeetingFullRow::MeetingFullRow(const MeetingSpeakerContext& context, QWidget* tipLayer,
                               QWidget* parent)
    : QWidget(parent), context_(context) {
  auto* row = new QHBoxLayout(this);
  // The extra point at the bottom is for the hairline that paintEvent draws there.
  row->setContentsMargins(0, rowPad, 0, rowPad + 1);
  row->setSpacing(columnGap);
  timestamp_ = textLabel(this);
  setLook(timestamp_, MeetingDocumentStyle::monospaced(11), MeetingDocumentStyle::textTertiary());
  // 42 wide, or as wide as a timestamp when the system font is larger than that allows.
  const QFontMetrics stamp(timestamp_->font());
  // If "00:00" measures 45, the column becomes 47; at 38 it stays 42.
  timestamp_->setFixedWidth(std::max(timestampWidth, stamp.horizontalAdvance("00:00") + 2));
  // Top-aligned items share the name's first baseline (the name has 1 pt above its text).
  const QFontMetrics name(MeetingDocumentStyle::font(13, QFont::DemiBold));
  const QFontMetrics body(MeetingDocumentStyle::font(13));
  // With ascents of 13 for the name and 11 for the stamp, the margin is 1 + 13 - 11 = 3, which
  // puts both baselines 14 down. A taller stamp font gets no margin rather than a negative one.
  timestamp_->setContentsMargins(0, std::max(0, 1 + name.ascent() - stamp.ascent()), 0, 0);
  row->addWidget(timestamp_, 0, Qt::AlignTop);

  auto* speaker = new QHBoxLayout;
  speaker->setSpacing(6);
  dot_ = new ColorDot(7, 1 + name.ascent() + 1, this); // its bottom 1 pt below the baseline
  name_ = new MeetingSpeakerName(context, tipLayer, this);
  plainSpeaker_ = textLabel(this);
  setLook(plainSpeaker_, MeetingDocumentStyle::font(13, QFont::DemiBold),
          MeetingDocumentStyle::textPrimary());
  speaker->addWidget(dot_, 0, Qt::AlignTop);
  speaker->addWidget(name_, 0, Qt::AlignTop);
  speaker->addWidget(plainSpeaker_, 0, Qt::AlignTop);
  row->addLayout(speaker);

  text_ = textLabel(this);
  text_->setTextFormat(Qt::RichText);
  text_->setContentsMargins(0, std::max(0, 1 + name.ascent() - body.ascent()), 0, 0);
  text_->setWordWrap(true);
  text_->setTextInteractionFlags(Qt::TextSelectableByMouse);
  row->addWidget(text_, 1, Qt::AlignTop);
}

void MeetingFullRow::show(const MeetingParagraph& paragraph) {
  // Stored first because key(), used for the name below, is built from paragraph_.
  paragraph_ = paragraph;
  timestamp_->setText(QString::fromStdString(paragraph.timestamp.value_or("")));
  const bool hasSpeaker = paragraph.speaker.has_value();
  // 3 pt between the lines of spoken text; a notice keeps the font's own spacing.
  text_->setText(MeetingDocumentStyle::spaced(paragraph.text, hasSpeaker ? 3 : 0));
  // Three cases follow: a speaker with a side gets the dot and the renameable name, a speaker
  // without one gets the plain label, and no speaker leaves only the text, styled as a notice.
  const bool sided = hasSpeaker && paragraph.side != MeetingParagraph::Side::none;
  if (hasSpeaker) {
    setLook(text_, MeetingDocumentStyle::font(13), MeetingDocumentStyle::textSecondary());
  } else {
    QFont italic = MeetingDocumentStyle::font(12);
    italic.setItalic(true);
    setLook(text_, italic, MeetingDocumentStyle::textTertiary());
  }
  dot_->setVisible(sided);
  name_->setVisible(sided);
  plainSpeaker_->setVisible(hasSpeaker && !sided);
  plainSpeaker_->setText(QString::fromStdString(paragraph.speaker.value_or("")));
  if (sided) {
    static_cast<ColorDot*>(dot_)->setColor(
        meetingSpeakerColor(paragraph.side == MeetingParagraph::Side::you, 1));
    name_->show(paragraph.side, key(), MeetingDocumentStyle::font(13, QFont::DemiBold),
                MeetingDocumentStyle::textPrimary(), paragraph.speaker);
  }
  refresh();
}

// isVisibleTo asks about the name's state within this row, so it also works before the row itself
// is on screen.
void MeetingFullRow::refresh() {
  if (name_->isVisibleTo(this))
    name_->refresh();
}

int MeetingFullRow::heightAt(int width) const {
  // Nested layouts keep their sizes until activated: a label that just became a rename field
  // is measured at its new size.
  layout()->activate();
  return layout()->totalHeightForWidth(width);
}

// At width 720 with a speaker, the text gets 720 - 42 - 10 - 83 = 585. 200 characters averaging 7
// wide need 1400, so 3 lines; with a line spacing of 16 that is 3 * 19 + 15 = 72. The size counts
// bytes, so text beyond ASCII is guessed longer. The font metrics are taken once, on the first
// call.
int MeetingFullRow::estimatedHeight(const MeetingParagraph& paragraph, int width) {
  static const QFontMetrics body(MeetingDocumentStyle::font(13));
  const int nameRoom = paragraph.speaker ? 7 + 6 + 60 + columnGap : 0;
  const int textWidth = std::max(40, width - timestampWidth - columnGap - nameRoom);
  const int chars = int(paragraph.text.size());
  const int lines = std::max(1, (chars * body.averageCharWidth() + textWidth - 1) / textWidth);
  return lines * (body.lineSpacing() + 3) + 2 * rowPad + 1;
}

void MeetingFullRow::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.fillRect(QRect(0, height() - 1, width(), 1), QColor(255, 255, 255, int(255 * 0.05)));
}

} // namespace orv
