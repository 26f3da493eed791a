/*
 * Keeps one chip per speaker id in step with the shared context. refresh() reuses the chips it
 * finds, builds those that are new and drops the rest, so a chip's widgets survive a change of
 * name. Pressing the avatar or the prompt only writes the chip's key to the context's editing
 * binding. The prompt then goes away at the next refresh(), which the owner has to call.
 */
#include "app/notes/views/MeetingPeopleChips.h"

#include "app/notes/views/MeetingDocumentStyle.h"
#include "app/notes/views/MeetingSpeakerAvatar.h"
#include "app/notes/views/MeetingSpeakerName.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

namespace orv {
namespace {

// The capsule behind a chip: chip fill with a 1 pt border inside its edge.
class ChipCapsule : public QWidget {
public:
  using QWidget::QWidget;

protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // Half a point in on each side, so the 1 pt pen centred on this path stays inside the widget.
    const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    QPainterPath capsule;
    capsule.addRoundedRect(box, box.height() / 2, box.height() / 2);
    p.fillPath(capsule, MeetingDocumentStyle::chipFill());
    p.setPen(QPen(MeetingDocumentStyle::cardBorder(), 1));
    p.drawPath(capsule);
  }
};

// A label that calls `onTap` when clicked.
class TappableLabel : public QLabel {
public:
  using QLabel::QLabel;
  std::function<void()> onTap;

protected:
  // Acts on the press, not the release; other buttons and an empty onTap do nothing.
  void mousePressEvent(QMouseEvent* event) override {
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()) && onTap)
      onTap();
  }
};

// Changes a copy of the label's own palette, so its other roles stay as they were.
void colour(QLabel* label, const QColor& color) {
  QPalette palette = label->palette();
  palette.setColor(QPalette::WindowText, color);
  label->setPalette(palette);
}

} // namespace

// Owns none of its widgets: the parts are children of the capsule, and the capsule is a child of
// MeetingPeopleChips. The struct itself is created and deleted in refresh().
struct MeetingPeopleChips::Chip {
  Side side;
  ChipCapsule* capsule;
  MeetingSpeakerAvatar* avatar;
  MeetingSpeakerName* name;
  QLabel* you;
  TappableLabel* prompt;
};

MeetingPeopleChips::MeetingPeopleChips(const MeetingSpeakerContext& context, QWidget* tipLayer,
                                       QWidget* parent)
    : QWidget(parent), context_(context), tipLayer_(tipLayer) {
  setAccessibleName("People");
  row_ = new QHBoxLayout(this);
  row_->setContentsMargins(0, 0, 0, 0);
  row_->setSpacing(8);
  // This stretch stays last, since refresh() inserts the capsules in front of it, and keeps them
  // at the leading edge.
  row_->addStretch(1);
}

void MeetingPeopleChips::refresh() {
  // Chips move from chips_ to kept as their speakers come up, so what is left in chips_ after the
  // loop has no speaker any more.
  std::map<std::string, Chip*> kept;
  int index = 0;
  for (const auto& speaker : context_.speakers) {
    const std::string id = speaker.id();
    // A repeated id keeps its first chip and adds no second one.
    if (kept.count(id))
      continue;
    Chip* chip = nullptr;
    if (auto it = chips_.find(id); it != chips_.end()) {
      chip = it->second;
      chips_.erase(it);
    } else {
      chip = new Chip{speaker.side, new ChipCapsule(this), nullptr, nullptr, nullptr, nullptr};
      auto* content = new QHBoxLayout(chip->capsule);
      content->setContentsMargins(4, 4, 12, 4);
      content->setSpacing(8);
      const std::string key = MeetingSpeakerContext::chipKey(speaker.side);
      // The key is captured by value because the handler runs long after this loop; the binding is
      // checked at the press, when it may be unset.
      auto start = [this, key] {
        if (context_.editing.set)
          context_.editing.set(key);
      };
      chip->avatar = new MeetingSpeakerAvatar(28, chip->capsule);
      chip->avatar->onTap = start;
      chip->name = new MeetingSpeakerName(context_, tipLayer_, chip->capsule);
      chip->you = new QLabel("(you)", chip->capsule);
      chip->you->setFont(MeetingDocumentStyle::font(13));
      colour(chip->you, MeetingDocumentStyle::textTertiary());
      chip->prompt = new TappableLabel("Name", chip->capsule);
      chip->prompt->setFont(MeetingDocumentStyle::font(11, QFont::DemiBold));
      chip->prompt->setCursor(Qt::PointingHandCursor);
      colour(chip->prompt, MeetingDocumentStyle::accent());
      chip->prompt->onTap = start;
      content->addWidget(chip->avatar, 0, Qt::AlignVCenter);
      content->addWidget(chip->name, 0, Qt::AlignVCenter);
      content->addWidget(chip->you, 0, Qt::AlignVCenter);
      content->addWidget(chip->prompt, 0, Qt::AlignVCenter);
    }
    chip->side = speaker.side;
    const auto resolved = context_.resolve(speaker.side);
    const std::string key = MeetingSpeakerContext::chipKey(speaker.side);
    chip->avatar->show(speaker.side, resolved.name, resolved.isNamed);
    chip->name->show(speaker.side, key, MeetingDocumentStyle::font(13, QFont::Medium),
                     MeetingDocumentStyle::textPrimary(), std::nullopt);
    chip->you->setVisible(speaker.side == Side::you);
    // Compares with this chip's own key, so only a rename begun under that key hides the prompt.
    // With no getter set, nothing counts as being renamed.
    const bool renaming = context_.editing.get && context_.editing.get() == key;
    chip->prompt->setVisible(!resolved.isNamed && !renaming);
    // Taking the capsule out and inserting it again puts reused chips in the speakers' present
    // order: two speakers land at 0 and 1, with the stretch after them.
    row_->removeWidget(chip->capsule);
    row_->insertWidget(index++, chip->capsule);
    // A child created after its parent was shown starts hidden.
    chip->capsule->show();
    kept[id] = chip;
  }
  for (auto& [id, gone] : chips_) {
    // A chip may be going away from inside one of its own handlers.
    gone->capsule->hide();
    gone->capsule->deleteLater();
    // The struct can go at once, unlike the capsule: the tap handlers hold the MeetingPeopleChips
    // and the key, not the Chip.
    delete gone;
  }
  chips_ = std::move(kept);
}

// Splits the ids into "you" and everything else, so a side other than you finds the first chip
// whose id is not "you".
const MeetingPeopleChips::Chip* MeetingPeopleChips::find(Side side) const {
  for (const auto& [id, chip] : chips_)
    if ((side == Side::you) == (id == "you"))
      return chip;
  return nullptr;
}

// This pointer and those from the accessors below last only until a refresh() drops the side, so
// ask again after one.
QWidget* MeetingPeopleChips::chip(Side side) const {
  auto* c = find(side);
  return c ? c->capsule : nullptr;
}
MeetingSpeakerAvatar* MeetingPeopleChips::avatar(Side side) const {
  auto* c = find(side);
  return c ? c->avatar : nullptr;
}
MeetingSpeakerName* MeetingPeopleChips::name(Side side) const {
  auto* c = find(side);
  return c ? c->name : nullptr;
}
QLabel* MeetingPeopleChips::youMark(Side side) const {
  auto* c = find(side);
  return c ? c->you : nullptr;
}
QLabel* MeetingPeopleChips::namePrompt(Side side) const {
  auto* c = find(side);
  return c ? c->prompt : nullptr;
}

} // namespace orv
