/*
 * Shows one transcript paragraph in widgets that are built once and refilled by show(). That
 * method stores the paragraph, updates the texts that changed and chooses between the renameable
 * name with avatar and a plain label, then calls refresh() to look the speaker up again. The row
 * keeps a reference to the shared context, which must outlive it, and so picks up new names
 * without a new paragraph. heightAt() measures the finished row, while estimatedHeight() works
 * without one and repeats the layout's spacings in its arithmetic.
 */
#include "app/notes/views/MeetingCleanRow.h"

#include "app/notes/views/MeetingDocumentStyle.h"
#include "app/notes/views/MeetingSpeakerAvatar.h"
#include "app/notes/views/MeetingSpeakerName.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include <algorithm>

namespace orv {
namespace {

// The layout and estimatedHeight() both use these, so a change here keeps estimates in step with
// built rows.
constexpr int avatarSize = 28;
constexpr int avatarGap = 12;
constexpr int rowBottom = 20;

QLabel* textLabel(const QFont& font, const QColor& color, QWidget* parent) {
  auto* label = new QLabel(parent);
  label->setFont(font);
  // Names and timestamps are shown literally, even when they contain something that looks like
  // markup.
  label->setTextFormat(Qt::PlainText);
  QPalette palette = label->palette();
  palette.setColor(QPalette::WindowText, color);
  palette.setColor(QPalette::Text, color);
  label->setPalette(palette);
  return label;
}

} // namespace

MeetingCleanRow::MeetingCleanRow(const MeetingSpeakerContext& context, QWidget* tipLayer,
                                 QWidget* parent)
    : QWidget(parent), context_(context) {
  auto* row = new QHBoxLayout(this);
  row->setContentsMargins(0, 0, 0, rowBottom);
  row->setSpacing(avatarGap);
  avatar_ = new MeetingSpeakerAvatar(avatarSize, this);
  avatar_->onTap = [this] {
    // The key is worked out at the tap, so it belongs to the paragraph shown then, not to the one
    // at construction. Without a setter the tap does nothing.
    if (context_.editing.set)
      context_.editing.set(key());
  };
  row->addWidget(avatar_, 0, Qt::AlignTop);

  auto* column = new QVBoxLayout;
  column->setSpacing(3);
  auto* nameLine = new QHBoxLayout;
  nameLine->setSpacing(8);
  name_ = new MeetingSpeakerName(context, tipLayer, this);
  plainSpeaker_ = textLabel(MeetingDocumentStyle::font(13, QFont::DemiBold),
                            MeetingDocumentStyle::textPrimary(), this);
  timestamp_ =
      textLabel(MeetingDocumentStyle::monospaced(11), MeetingDocumentStyle::textTertiary(), this);
  nameLine->addWidget(name_, 0, Qt::AlignBottom);
  nameLine->addWidget(plainSpeaker_, 0, Qt::AlignBottom);
  nameLine->addWidget(timestamp_, 0, Qt::AlignBottom);
  nameLine->addStretch(1);
  column->addLayout(nameLine);
  text_ = textLabel(MeetingDocumentStyle::font(14), MeetingDocumentStyle::textSecondary(), this);
  text_->setTextFormat(Qt::RichText); // for the 6 pt between lines
  text_->setWordWrap(true);
  text_->setTextInteractionFlags(Qt::TextSelectableByMouse);
  column->addWidget(text_);
  row->addLayout(column, 1);
}

void MeetingCleanRow::show(const MeetingParagraph& paragraph) {
  // A new row holds a default paragraph that might equal the given one; an empty label shows that
  // the texts still have to be filled.
  const bool same = paragraph == paragraph_ && !text_->text().isEmpty();
  // Stored before key() and refresh() below, which both read it.
  paragraph_ = paragraph;
  if (!same) {
    text_->setText(MeetingDocumentStyle::spaced(paragraph.text, 6));
    timestamp_->setText(QString::fromStdString(paragraph.timestamp.value_or("")));
    timestamp_->setVisible(paragraph.timestamp.has_value());
    plainSpeaker_->setText(QString::fromStdString(paragraph.speaker.value_or("")));
  }
  // Visibility is set even when the texts are unchanged. A paragraph with a side shows avatar and
  // renameable name; one without shows the plain label, if it has a speaker.
  const bool sided = paragraph.side != MeetingParagraph::Side::none;
  plainSpeaker_->setVisible(!sided && paragraph.speaker.has_value());
  name_->setVisible(sided);
  avatar_->setVisible(sided);
  // The label's hover box reaches 3 pt beyond its name: the text lines up with the name.
  text_->setContentsMargins(sided ? 3 : 0, 0, 0, 0);
  if (sided)
    name_->show(paragraph.side, key(), MeetingDocumentStyle::font(13, QFont::DemiBold),
                MeetingDocumentStyle::textPrimary(), paragraph.speaker);
  refresh();
}

void MeetingCleanRow::refresh() {
  // Without a side, the avatar and the name label are hidden and there is nobody to look up.
  if (paragraph_.side == MeetingParagraph::Side::none)
    return;
  const auto speaker = context_.resolve(paragraph_.side, paragraph_.speaker);
  avatar_->show(paragraph_.side, speaker.name, speaker.isNamed);
  name_->refresh();
}

int MeetingCleanRow::heightAt(int width) const {
  // Nested layouts keep their sizes until activated: a label that just became a rename field
  // is measured at its new size.
  layout()->activate();
  // Includes the margin below the row, so callers can stack rows without adding a gap.
  return layout()->totalHeightForWidth(width);
}

int MeetingCleanRow::estimatedHeight(const MeetingParagraph& paragraph, int width) {
  // Built at the first call, when fonts are available, and then reused, as this runs for long
  // lists of paragraphs.
  static const QFontMetrics body(MeetingDocumentStyle::font(14));
  static const QFontMetrics name(MeetingDocumentStyle::font(13, QFont::DemiBold));
  // A row 720 wide with an avatar leaves 720 - 40 = 680 for text; the minimum of 40 keeps the
  // division below valid on very narrow pages.
  const int textWidth = std::max(
      40, width - (paragraph.side == MeetingParagraph::Side::none ? 0 : avatarSize + avatarGap));
  const int chars = int(paragraph.text.size());
  // Rounds up: 100 characters averaging 8 wide need 800, and (800 + 679) / 680 gives 2 lines.
  // Empty text still counts as one line.
  const int lines = std::max(1, (chars * body.averageCharWidth() + textWidth - 1) / textWidth);
  const bool nameLine = paragraph.side != MeetingParagraph::Side::none ||
                        paragraph.speaker.has_value() || paragraph.timestamp.has_value();
  // The 6 and 3 match the line spacing given in show() and the column spacing in the constructor.
  const int textHeight = lines * (body.lineSpacing() + 6) + (nameLine ? name.height() + 3 : 0);
  // A short text can't make the row lower than the avatar beside it.
  return std::max(textHeight, avatarSize) + rowBottom;
}

} // namespace orv
