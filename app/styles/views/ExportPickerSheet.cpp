/*
 * Shows the senders of a chat export as tickable rows and reports the choice through two
 * callbacks. The set of chosen names is the truth: toggle changes it first and then makes the
 * row's tick and the learn button follow. Row index and sender index are the same throughout, so
 * the rows must stay in the order of the senders. Neither callback path closes the dialog, which
 * leaves that to its owner.
 */
#include "app/styles/views/ExportPickerSheet.h"

#include "app/settings/views/SettingsCard.h"
#include "app/design/DesignColor.h"
#include "app/design/DesignFont.h"
#include "app/design/views/QtTokens.h"
#include "app/styles/views/StyleSheetParts.h"

#include <QAbstractButton>
#include <QApplication>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

namespace orv {

namespace {

// One sender: the tick box, the name, a flexible space and the count; the whole row toggles.
class SenderRow : public QAbstractButton {
public:
  SenderRow(std::string name, std::string count, QWidget* parent)
      : QAbstractButton(parent), name_(std::move(name)), count_(std::move(count)) {
    setCheckable(true);
    // paintEvent draws name_ itself; the button text serves accessibility tools.
    setText(QString::fromStdString(name_));
    setFocusPolicy(Qt::NoFocus);
    setCursor(Qt::PointingHandCursor);
  }
  // The zero width leaves the row's width to the layout. The height is the taller of the tick box
  // and a text line, plus 10 above and below: a 17-pixel line gives 18 + 20 = 38.
  QSize sizeHint() const override {
    int height = std::max(18, QFontMetrics(toQFont(DesignFont::body)).height()) + 20;
    return {0, height};
  }

protected:
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QColor accent = toQColor(DesignColor::accent);
    QColor fill = toQColor(DesignColor::surface);
    QColor border = toQColor(DesignColor::hairline);
    if (isChecked()) {
      fill = accent;
      fill.setAlphaF(0.06);
      border = accent;
    }
    SettingsCard::paintShape(painter, QRectF(rect()), 6, fill, border, 1);
    // Inset 12 and centred vertically. Box and a further gap of 12 end at 42, where the name
    // begins.
    QRectF box(12, (height() - 18) / 2.0, 18, 18);
    SettingsCard::paintShape(painter, box, 5, isChecked() ? accent : QColor(Qt::transparent),
                             isChecked() ? accent : toQColor(DesignColor::outline), 1.5);
    if (isChecked()) {
      QPen pen(Qt::black, 2);
      painter.setPen(pen);
      QPainterPath tick;
      // Within the 18-pixel box the stroke runs from (5, 9) down to (8, 13) and up to (13.5, 5).
      tick.moveTo(box.left() + 5, box.center().y());
      tick.lineTo(box.left() + 8, box.bottom() - 5);
      tick.lineTo(box.right() - 4.5, box.top() + 5);
      painter.drawPath(tick);
    }
    QFont countFont = toQFont(DesignFont::caption);
    countFont.setStyleHint(QFont::Monospace);
    painter.setFont(countFont);
    int countWidth = painter.fontMetrics().horizontalAdvance(QString::fromStdString(count_)) + 2;
    // The count is measured first and the name gets what is left, shortened with an ellipsis if
    // need be. In a row 400 wide with a count of 80, the name has 254, from 42 to 296, and the
    // count starts at 308.
    QRect nameRect(42, 0, width() - 42 - 12 - countWidth - 12, height());
    painter.setFont(toQFont(DesignFont::body));
    painter.setPen(toQColor(DesignColor::ink));
    painter.drawText(
        nameRect, Qt::AlignVCenter | Qt::AlignLeft,
        QFontMetrics(painter.font())
            .elidedText(QString::fromStdString(name_), Qt::ElideRight, nameRect.width()));
    painter.setFont(countFont);
    painter.setPen(QApplication::palette().color(QPalette::PlaceholderText));
    painter.drawText(QRect(width() - 12 - countWidth, 0, countWidth, height()),
                     Qt::AlignVCenter | Qt::AlignRight, QString::fromStdString(count_));
  }

private:
  std::string name_;
  std::string count_;
};

} // namespace

// Zero takes the plural, "0 messages".
std::string ExportPickerSheet::countText(int count) {
  return count == 1 ? "1 message" : std::to_string(count) + " messages";
}

std::string ExportPickerSheet::headerLine(const ExportPick& pick) {
  std::string people =
      pick.senders.size() == 1 ? "one person" : std::to_string(pick.senders.size()) + " people";
  return "\u201C" + pick.fileName + "\u201D has messages from " + people +
         ". Tick whose writing your WhatsApp style should learn from.";
}

ExportPickerSheet::ExportPickerSheet(ExportPick pick,
                                     std::function<void(const std::vector<std::string>&)> onLearn,
                                     std::function<void()> onCancel, QWidget* parent)
    : QDialog(parent), pick_(std::move(pick)), onLearn_(std::move(onLearn)),
      onCancel_(std::move(onCancel)) {
  setObjectName("exportPickerSheet");
  auto* column = StyleSheetParts::column(this, 440, 16);
  column->addWidget(StyleSheetParts::title("Who should it learn from?", this));
  column->addWidget(StyleSheetParts::caption(headerLine(pick_), this));
  auto* scroll = new QScrollArea(this);
  scroll->setFrameShape(QFrame::NoFrame);
  // The list follows the width of the viewport, which stretches the rows despite their zero width
  // hint.
  scroll->setWidgetResizable(true);
  scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn); // indicators shown
  scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  auto* list = new QWidget(scroll);
  auto* rows = new QVBoxLayout(list);
  rows->setContentsMargins(0, 0, 0, 0);
  rows->setSpacing(8);
  for (size_t index = 0; index < pick_.senders.size(); ++index) {
    const auto& sender = pick_.senders[index];
    auto* row = new SenderRow(sender.name, countText(sender.count), list);
    row->setFixedHeight(row->sizeHint().height());
    // The index is captured by value, as the loop variable is gone by the time of a click.
    connect(row, &QAbstractButton::clicked, this, [this, index] { toggle(index); });
    rows->addWidget(row);
    rows_.push_back(row);
  }
  scroll->setWidget(list);
  // At most 260 points; the header and the buttons stay where they are.
  int needed = 0;
  for (auto* row : rows_)
    needed += row->sizeHint().height() + 8;
  // The last row has no gap after it, hence the 8 taken off. Three rows of 38 need 3 * 46 - 8 =
  // 130; seven need 314, so the area stops at 260 and scrolls. With no senders the sum is -8,
  // raised to 0.
  scroll->setFixedHeight(std::min(260, std::max(0, needed - 8)));
  column->addWidget(scroll);
  cancel_ = new QPushButton("Cancel");
  learn_ = new QPushButton("Learn WhatsApp style");
  auto* note = StyleSheetParts::footnote(
      "The file stays on this computer. Photos and voice notes in the export are skipped.",
      nullptr);
  note->setFixedWidth(150);
  column->addWidget(StyleSheetParts::buttonRow(cancel_, learn_, this, note));
  // Nothing is ticked yet; toggle enables the button with the first choice and disables it again
  // with the last one removed.
  learn_->setEnabled(false);
  connect(cancel_, &QPushButton::clicked, this, [this] { reject(); });
  connect(learn_, &QPushButton::clicked, this, [this] { learn(); });
}

void ExportPickerSheet::toggle(size_t index) {
  if (index >= pick_.senders.size())
    return;
  const std::string& name = pick_.senders[index].name;
  // erase returns how many names it removed: 1 means the name was ticked and is now out, 0 means
  // it was not and goes in.
  if (!chosen_.erase(name))
    chosen_.insert(name);
  // A clicked row has already flipped its own check mark, while a direct call to toggle has not;
  // setting it from the set suits both. setChecked does not emit clicked, so this does not call
  // toggle again.
  rows_[index]->setChecked(chosen_.contains(name));
  learn_->setEnabled(!chosen_.empty());
}

void ExportPickerSheet::learn() {
  // The button is disabled in this state, but the method is public and can be called directly.
  if (chosen_.empty())
    return;
  std::vector<std::string> names;
  // Walks the senders and not the set, because the set is sorted by name and the callback gets the
  // names in row order.
  for (const auto& sender : pick_.senders)
    if (chosen_.contains(sender.name))
      names.push_back(sender.name);
  if (onLearn_)
    onLearn_(names);
}

// Replaces QDialog's own handling, which would hide the dialog. Escape and the window's close
// button also arrive here, so they run the cancel callback and the sheet stays open until its
// owner closes it.
void ExportPickerSheet::reject() {
  if (onCancel_)
    onCancel_();
}

} // namespace orv
