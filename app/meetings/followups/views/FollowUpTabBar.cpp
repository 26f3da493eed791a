/*
 * Shows the tabs model as a row of chips and sends clicks back to it. A click only changes the
 * model; the model's change signals then call rebuild(), which discards the row and makes it anew
 * from the tabs, the selection and the note title. Chips therefore keep no state across a rebuild.
 * The lookup methods read the chips in the layout, so they match the latest rebuild.
 */
#include "app/meetings/followups/views/FollowUpTabBar.h"

#include "app/dictation/take/views/AppIconBadge.h"
#include "app/meetings/panel/views/MeetingPanelStyle.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>

namespace orv {
namespace {

// A chip's frame: 12 pt padding at the ends, a fixed height, and when selected a sunken fill
// with a hairline border inside its rounded rectangle.
class FollowUpChip : public QWidget {
public:
  FollowUpChip(bool selected, int height) : selected_(selected) {
    setFixedHeight(height);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(12, 0, 12, 0);
    row->setSpacing(4);
  }
  QHBoxLayout* row() const { return static_cast<QHBoxLayout*>(layout()); }

protected:
  void paintEvent(QPaintEvent*) override {
    if (!selected_)
      return;
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath shape;
    // Half of the 0.5 pen falls outside the path, so insetting by 0.25 keeps the whole hairline
    // within the widget.
    shape.addRoundedRect(QRectF(rect()).adjusted(0.25, 0.25, -0.25, -0.25), 6, 6);
    p.fillPath(shape, MeetingPanelStyle::surfaceSunken());
    p.setPen(QPen(MeetingPanelStyle::border(), 0.5));
    p.drawPath(shape);
  }

private:
  bool selected_;
};

// A plain button drawing a leading mark (a symbol or an app badge) and a one-line text cut at
// `labelWidth` with an ellipsis.
class FollowUpChipButton : public QPushButton {
public:
  FollowUpChipButton(std::function<void(QPainter&, const QRectF&)> mark, double markSize,
                     const QString& text, bool selected, int labelWidth)
      : mark_(std::move(mark)), markSize_(markSize), selected_(selected) {
    setFlat(true);
    setCursor(Qt::PointingHandCursor);
    setFont(MeetingPanelStyle::font(11, selected ? QFont::Medium : QFont::Normal));
    // The font must be set first, since both the cut and the fixed size are measured with it; the
    // weight differs between selected and unselected chips, and so may the cut.
    shown_ = fontMetrics().elidedText(text, Qt::ElideRight, labelWidth);
    setText(shown_);
    // The width is mark, gap and text: a 14 wide mark with a 50 wide text gives 14 + 6 + 50 = 70.
    // paintEvent() uses the same gap of 6, so change both together.
    setFixedSize(int(std::ceil(markSize_)) + 6 + fontMetrics().horizontalAdvance(shown_),
                 std::max(int(std::ceil(markSize_)), fontMetrics().height()));
  }

protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // Centred by height: a mark of 14 in a button 18 high starts at y = 2.
    const QRectF markBox(0, (height() - markSize_) / 2, markSize_, markSize_);
    mark_(p, markBox);
    p.setFont(font());
    p.setPen(selected_ ? MeetingPanelStyle::textPrimary() : MeetingPanelStyle::textSecondary());
    p.drawText(QRectF(markSize_ + 6, 0, width() - markSize_ - 6, height()),
               Qt::AlignLeft | Qt::AlignVCenter, shown_);
  }

private:
  std::function<void(QPainter&, const QRectF&)> mark_;
  double markSize_;
  bool selected_;
  QString shown_;
};

} // namespace

FollowUpTabBar::FollowUpTabBar(FollowUpTabsModel& model, int chipHeight, int labelWidth,
                               QWidget* parent)
    : QScrollArea(parent), model_(model), chipHeight_(chipHeight), labelWidth_(labelWidth) {
  setFrameShape(QFrame::NoFrame);
  setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  setWidgetResizable(true);
  setAccessibleName("Open tabs");
  // Leaves room for the row's margins of 2 above and below: chips of 28 make the bar 32 high.
  setFixedHeight(chipHeight + 4);
  row_ = new QWidget;
  layout_ = new QHBoxLayout(row_);
  layout_->setContentsMargins(0, 2, 0, 2);
  layout_->setSpacing(4);
  setWidget(row_);
  viewport()->setAutoFillBackground(false);
  // setWidget() turns the row's background filling on, so this has to follow it.
  row_->setAutoFillBackground(false);
  // Each connection is kept with its signal for the destructor to disconnect: the callbacks
  // capture this, while the model is only referenced and may live on.
  for (auto* signal : {&model_.tabs.changed, &model_.selected.changed, &model_.noteTitle.changed})
    connections_.push_back({signal, signal->connect([this] { rebuild(); })});
  rebuild();
}

FollowUpTabBar::~FollowUpTabBar() {
  for (auto& [signal, connection] : connections_)
    signal->disconnect(connection);
}

void FollowUpTabBar::rebuild() {
  // The chips go later: this may run inside one of their buttons' clicks.
  while (auto* item = layout_->takeAt(0)) {
    // The trailing stretch is an item without a widget, so just the item is deleted.
    if (auto* chip = item->widget()) {
      chip->hide();
      chip->deleteLater();
    }
    delete item;
  }
  const auto& selected = model_.selected.get();

  // An empty selection means the note is in front. It never equals a tab's identity, so no tab
  // chip is in front then.
  const bool noteInFront = !selected;
  auto* note = new FollowUpChip(noteInFront, chipHeight_);
  const QColor noteColour =
      noteInFront ? MeetingPanelStyle::textPrimary() : MeetingPanelStyle::textSecondary();
  const QString title = QString::fromStdString(model_.noteTitle.get());
  // The mark is drawn at later paints, after rebuild() has returned, so the lambda holds the
  // colour by value.
  auto* noteButton = new FollowUpChipButton(
      [noteColour](QPainter& p, const QRectF& box) {
        MeetingPanelStyle::drawSymbol(p, "doc.text", box, 12, noteColour);
      },
      12, title.isEmpty() ? "Note" : title, noteInFront, labelWidth_);
  noteButton->setObjectName("noteChip");
  noteButton->setToolTip(title);
  noteButton->setAccessibleName("Note tab");
  noteButton->setAccessibleDescription(noteInFront ? "selected" : "");
  connect(noteButton, &QPushButton::clicked, this, [this] { model_.selected.set(std::nullopt); });
  note->row()->addWidget(noteButton);
  layout_->addWidget(note);

  for (const auto& tab : model_.tabs.get()) {
    // The click handlers carry a copy of the identity, because the model's list may have changed
    // by the time they run.
    const std::string identity = tab.identity();
    const bool inFront = selected == identity;
    auto* chip = new FollowUpChip(inFront, chipHeight_);
    const auto app = tab.action.app;
    auto* select = new FollowUpChipButton(
        [app](QPainter& p, const QRectF& box) {
          AppIconBadge{app, box.width()}.paint(p, box.center());
        },
        14, QString::fromStdString(tab.action.title), inFront, labelWidth_);
    select->setObjectName(QString::fromStdString("tab:" + identity));
    select->setToolTip(QString::fromStdString(tab.action.title));
    select->setAccessibleName(
        QString::fromStdString(tab.action.title + ", " + MeetingAction::displayName(app)));
    select->setAccessibleDescription(inFront ? "selected" : "");
    connect(select, &QPushButton::clicked, this,
            [this, identity] { model_.selected.set(identity); });
    auto* close = new QPushButton;
    close->setObjectName(QString::fromStdString("close:" + identity));
    close->setFlat(true);
    close->setFixedSize(16, 16);
    close->setToolTip("Close tab");
    close->setAccessibleName(QString::fromStdString("Close " + tab.action.title));
    close->setIcon([] {
      // 32 pixels at a ratio of 2 make a 16 by 16 icon, so the symbol is drawn in coordinates from
      // 0 to 16.
      QPixmap glyph(32, 32);
      glyph.setDevicePixelRatio(2);
      glyph.fill(Qt::transparent);
      QPainter p(&glyph);
      MeetingPanelStyle::drawSymbol(p, "xmark", QRectF(0, 0, 16, 16), 9,
                                    MeetingPanelStyle::textTertiary());
      return QIcon(glyph);
    }());
    connect(close, &QPushButton::clicked, this, [this, identity] { model_.close(identity); });
    chip->row()->addWidget(select);
    chip->row()->addWidget(close);
    layout_->addWidget(chip);
  }
  // Takes the spare width, so the chips keep together at the start of the row.
  layout_->addStretch(1);
}

// Walks the layout rather than the row's children: chips taken out by rebuild() remain children
// until their deferred deletion and could otherwise be found under the same name. Returns null
// when no shown button has the name.
QAbstractButton* FollowUpTabBar::button(const QString& objectName) const {
  for (int i = 0; i < layout_->count(); ++i)
    if (auto* chip = layout_->itemAt(i)->widget())
      if (auto* found = chip->findChild<QAbstractButton*>(objectName))
        return found;
  return nullptr;
}

std::vector<std::string> FollowUpTabBar::shownTabs() const {
  // The prefix test leaves out the note and close buttons; "tab:7" yields "7" once its first four
  // characters are dropped.
  std::vector<std::string> out;
  for (int i = 0; i < layout_->count(); ++i)
    if (auto* chip = layout_->itemAt(i)->widget())
      for (auto* b : chip->findChildren<QAbstractButton*>())
        if (b->objectName().startsWith("tab:"))
          out.push_back(b->objectName().mid(4).toStdString());
  return out;
}

} // namespace orv
