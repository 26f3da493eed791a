/*
 * Paints a small floating card that says how many lines a rename will change. show() builds the
 * wording twice, as plain text kept in text_ and as coloured markup for the label, and then fits
 * the widget to it. Placing the tip and making it visible are left to the caller, as this show()
 * hides QWidget's own.
 */
#include "app/notes/views/MeetingRenameTip.h"

#include "app/notes/views/MeetingDocumentStyle.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>

namespace orv {
namespace {

// Only 1 is singular, so 0 gives "0 lines".
std::string countText(int lines) {
  return lines == 1 ? "1 line" : std::to_string(lines) + " lines";
}

} // namespace

MeetingRenameTip::MeetingRenameTip(QWidget* parent) : QWidget(parent) {
  // Presses pass through to whatever lies under the tip and its shadow margin.
  setAttribute(Qt::WA_TransparentForMouseEvents);
  auto* layout = new QHBoxLayout(this);
  // 9 pt and 6 pt inside the card; the card sits `shadowRoom` in from the left and top, with
  // room below and right for the shadow falling 10 pt down.
  layout->setContentsMargins(shadowRoom + 9, shadowRoom + 6, shadowRoom + 9, shadowRoom + 16);
  label_ = new QLabel(this);
  label_->setTextFormat(Qt::RichText);
  label_->setFont(MeetingDocumentStyle::font(11));
  layout->addWidget(label_);
}

// The same sentence is written out again with markup in show(), so change both together.
std::string MeetingRenameTip::text(int lines, const std::string& name) {
  return "Renames " + countText(lines) + " by " + name + ". Enter to save, Esc to cancel";
}

void MeetingRenameTip::show(int lines, const std::string& name) {
  text_ = text(lines, name);
  const QString secondary = MeetingDocumentStyle::textSecondary().name(QColor::HexArgb);
  const QString accent = MeetingDocumentStyle::accent().name(QColor::HexArgb);
  // One arg call fills all the places in a single pass, so a "%1" in the name stays as typed;
  // escaping keeps its "<" from becoming markup.
  label_->setText(QString("<span style=\"color:%1\">Renames <b style=\"color:%2\">%3</b> by "
                          "%4. Enter to save, Esc to cancel</span>")
                      .arg(secondary, accent, QString::fromStdString(countText(lines)),
                           QString::fromStdString(name).toHtmlEscaped()));
  adjustSize();
}

void MeetingRenameTip::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  // The extra 10 at the bottom matches the layout's bottom margin, which leaves 6 under the text
  // inside the card.
  const QRectF card =
      QRectF(rect()).adjusted(shadowRoom, shadowRoom, -shadowRoom, -shadowRoom - 10);
  // A soft black shadow 10 pt below the card, spread over about 12 pt.
  for (int i = 12; i > 0; i -= 2) {
    QPainterPath shadow;
    shadow.addRoundedRect(card.translated(0, 10).adjusted(-i / 2.0, -i / 2.0, i / 2.0, i / 2.0),
                          8 + i / 2.0, 8 + i / 2.0);
    // Six layers overlap, from 6 pt beyond the card down to 1 pt, each with alpha 18 of 255. Where
    // all six meet they add up to about 35 percent black, fading outwards.
    p.fillPath(shadow, QColor(0, 0, 0, int(255 * 0.5 / 7)));
  }
  QPainterPath path;
  path.addRoundedRect(card.adjusted(0.5, 0.5, -0.5, -0.5), 8, 8);
  p.fillPath(path, MeetingDocumentStyle::fieldFill());
  p.setPen(QPen(MeetingDocumentStyle::cardBorder(), 1));
  p.drawPath(path);
}

} // namespace orv
