/*
 * Shows one chip for each follow-up action and, after them, the bolt that starts a new extraction.
 * The row owns only the action list and the loading flag: which chip is open lives in the opened
 * binding and which is done in the runner. setActions deletes the chips and builds them anew,
 * while setLoading and the change signals of the runner and the binding go straight to refresh,
 * which copies both outside states into the chips and repaints them. A click on a chip goes
 * through toggle, which writes the binding and refreshes.
 */
#include "app/meetings/followups/views/MeetingActionToolbarRow.h"

#include "app/dictation/take/views/AppIconBadge.h"
#include "app/dictation/take/views/SymbolGlyph.h"
#include "app/meetings/panel/views/MeetingPanelStyle.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPainter>
#include <QPainterPath>

namespace orv {
namespace {

constexpr int cellSize = 30;
constexpr double badgeSize = 22;

// One action chip: the app badge in a 30 × 30 cell, the open highlight and the done mark.
class ActionChip : public QAbstractButton {
public:
  ActionChip(MeetingAction action, QWidget* parent)
      : QAbstractButton(parent), action_(std::move(action)) {
    setFixedSize(cellSize, cellSize);
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::StrongFocus);
    setObjectName(QString::fromStdString("chip:" + action_.id()));
    setToolTip(QString::fromStdString(action_.title));
    setAccessibleName(
        QString::fromStdString(action_.title + ", " + MeetingAction::displayName(action_.app)));
    setAccessibleDescription("Shows what would be created. Nothing is sent.");
  }
  const MeetingAction& action() const { return action_; }
  // Both flags are copies for painting, written by refresh; changing them elsewhere lasts only
  // until the next refresh.
  bool isOpen = false;
  bool isDone = false;

protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    if (isOpen) {
      QPainterPath box;
      box.addRoundedRect(QRectF(rect()), 6, 6);
      p.fillPath(box, MeetingPanelStyle::surfaceSunken());
    }
    const QPointF centre = QRectF(rect()).center();
    AppIconBadge{action_.app, badgeSize}.paint(p, centre);
    if (!isDone)
      return;
    // Bottom-right corner of the badge, shifted 2 pt right and down.
    const QPointF markCentre = centre + QPointF(badgeSize / 2 - 5 + 2, badgeSize / 2 - 5 + 2);
    // With a 30 cell and a 22 badge the offset is 11 - 5 + 2 = 8, so the mark is centred on (23,
    // 23) and covers 18 to 28 on both axes, still inside the cell.
    const QRectF mark(markCentre - QPointF(5, 5), QSizeF(10, 10));
    p.setPen(Qt::NoPen);
    // A disc in the surface colour goes under the symbol, so the badge does not show through
    // around the checkmark.
    p.setBrush(MeetingPanelStyle::surface());
    p.drawEllipse(mark);
    SymbolGlyph::draw(p, "checkmark.circle.fill", mark, 9, QFont::Bold,
                      MeetingPanelStyle::accent());
  }
  // Return and the keypad's Enter are turned into clicks here; other keys, Space among them, keep
  // the handling of the base class.
  void keyPressEvent(QKeyEvent* event) override {
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)
      return click();
    QAbstractButton::keyPressEvent(event);
  }

private:
  MeetingAction action_;
};

// The bolt that asks for the follow-ups again; dimmed and inert while loading.
class FindButton : public QAbstractButton {
public:
  explicit FindButton(QWidget* parent) : QAbstractButton(parent) {
    setFixedSize(cellSize, cellSize);
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::StrongFocus);
    setObjectName("findFollowUps");
  }

protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.setOpacity(isEnabled() ? 1.0 : 0.35);
    SymbolGlyph::draw(p, "bolt", QRectF(rect()), 14, QFont::Medium,
                      MeetingPanelStyle::textPrimary(0.85));
  }
  void keyPressEvent(QKeyEvent* event) override {
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)
      return click();
    QAbstractButton::keyPressEvent(event);
  }
};

} // namespace

MeetingActionToolbarRow::MeetingActionToolbarRow(MeetingActionRunner& runner, OpenedBinding opened,
                                                 std::function<void()> onExtract, QWidget* parent)
    : QWidget(parent), runner_(runner), opened_(std::move(opened)),
      onExtract_(std::move(onExtract)), layout_(new QHBoxLayout(this)),
      find_(new FindButton(this)) {
  layout_->setContentsMargins(0, 0, 0, 0);
  layout_->setSpacing(2);
  layout_->setAlignment(Qt::AlignVCenter | Qt::AlignLeft);
  // The bolt enters the empty layout first, and rebuild inserts the chips at the indexes before
  // it, so it stays last.
  layout_->addWidget(find_);
  QObject::connect(find_, &QAbstractButton::clicked, this, [this] {
    if (!isLoading_ && onExtract_)
      onExtract_();
  });
  runnerConnection_ = runner_.changed.connect([this] { refresh(); });
  // The binding may come without a change signal; then a change made elsewhere shows only at the
  // next refresh.
  if (opened_.changed)
    openedConnection_ = opened_.changed->connect([this] { refresh(); });
  rebuild();
}

// Both callbacks capture this, so they are cut before the row goes. The runner is held by
// reference and must still exist at this point.
MeetingActionToolbarRow::~MeetingActionToolbarRow() {
  runner_.changed.disconnect(runnerConnection_);
  if (opened_.changed)
    opened_.changed->disconnect(openedConnection_);
}

void MeetingActionToolbarRow::setActions(std::vector<MeetingAction> actions) {
  actions_ = std::move(actions);
  rebuild();
}

void MeetingActionToolbarRow::setLoading(bool isLoading) {
  isLoading_ = isLoading;
  refresh();
}

// Deleting a chip also takes it out of the layout, which leaves only the bolt there. Three actions
// then get the indexes 0, 1 and 2, with the bolt at 3.
void MeetingActionToolbarRow::rebuild() {
  for (auto* chip : chips_)
    delete chip;
  chips_.clear();
  for (std::size_t i = 0; i < actions_.size(); ++i) {
    auto* chip = new ActionChip(actions_[i], this);
    layout_->insertWidget(int(i), chip);
    // The id is copied into the callback, so the click does not depend on actions_.
    QObject::connect(chip, &QAbstractButton::clicked, this,
                     [this, id = actions_[i].id()] { toggle(id); });
    chips_.push_back(chip);
  }
  const bool none = actions_.empty();
  find_->setToolTip(none ? "Read the transcript and pull out the follow-ups"
                         : "Read the transcript again");
  find_->setAccessibleName(none ? "Find follow-ups" : "Find follow-ups again");
  // New chips start with both flags false, so their state has to be read at once.
  refresh();
}

void MeetingActionToolbarRow::refresh() {
  const auto opened = opened_.get ? opened_.get() : std::nullopt;
  for (auto* button : chips_) {
    auto* chip = static_cast<ActionChip*>(button);
    const std::string id = chip->action().id();
    const auto outcome = runner_.outcome(id);
    // An empty binding equals no id, so no chip is highlighted when nothing is open.
    chip->isOpen = opened == id;
    chip->isDone = outcome && outcome->kind == MeetingActionRunner::Outcome::Kind::done;
    chip->update();
  }
  find_->setEnabled(!isLoading_);
  find_->update();
}

// With "a" open, a click on "a" empties the binding and a click on "b" replaces it, so at most one
// id is open. The closing refresh serves bindings that have no change signal.
void MeetingActionToolbarRow::toggle(const std::string& id) {
  const auto opened = opened_.get();
  opened_.set(opened == id ? std::nullopt : std::optional<std::string>(id));
  refresh();
}

std::vector<QAbstractButton*> MeetingActionToolbarRow::chips() const {
  return chips_;
}

// The index is checked by at(), which throws std::out_of_range past the last chip.
bool MeetingActionToolbarRow::chipShowsDone(std::size_t index) const {
  return static_cast<ActionChip*>(chips_.at(index))->isDone;
}

bool MeetingActionToolbarRow::chipIsOpen(std::size_t index) const {
  return static_cast<ActionChip*>(chips_.at(index))->isOpen;
}

} // namespace orv
