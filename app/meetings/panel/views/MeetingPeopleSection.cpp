/*
 * Builds the people tab's fixed frame once and then refills it whenever the model reports a
 * change. The constructor lays out the header, the empty-state card, the column for speaker cards
 * and the dimmed block of invitees; refresh() then sets their contents and decides which of them
 * show. Speaker cards are matched to speakers by ID on each refresh, while invitee cards are
 * thrown away and made anew. The query methods read the answer back from the widgets, so they
 * report what the last refresh() put there.
 */
#include "app/meetings/panel/views/MeetingPeopleSection.h"

#include "app/meetings/MeetingLiveModel.h"
#include "app/meetings/panel/MeetingPeopleSectionModel.h"
#include "app/meetings/panel/MeetingSpeakerCardModel.h"
#include "app/meetings/panel/views/MeetingPanelStyle.h"
#include "app/meetings/panel/views/MeetingSpeakerCard.h"
#include "app/meetings/panel/views/MeetingSymbolView.h"

#include <QGraphicsOpacityEffect>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

namespace orv {
namespace {

// An invited attendee not heard yet: initials (or the person symbol), name, e-mail or
// "From the invite", and "Not heard yet". No hover, no control.
QWidget* peopleInvitedCard(const MeetingAttendee& attendee, Clock& clock) {
  auto* card = new MeetingPanelCard(clock, false);
  // invitedNames() reads the name back from this property, so a card added to that list without it
  // would be reported as an empty string.
  card->setProperty("attendeeName", QString::fromStdString(attendee.name));
  auto* row = new QHBoxLayout(card);
  row->setContentsMargins(12, 12, 12, 12);
  row->setSpacing(12);
  const auto initials = MeetingSpeakerCardModel::speakerInitials(attendee.name);
  QWidget* avatar;
  if (initials.empty()) {
    avatar = new MeetingSymbolView("person.fill", 12, MeetingPanelStyle::textSecondary(), 32);
  } else {
    auto* l = MeetingPanelStyle::label(QString::fromStdString(initials), 12,
                                       MeetingPanelStyle::textSecondary(), QFont::DemiBold);
    l->setAlignment(Qt::AlignCenter);
    l->setFixedSize(32, 32);
    // The 2 px margin on each side leaves 28 px of the 32 px box for the background, and a radius
    // of 14 is half of that, so the fill is a circle. A change to the size or the margin needs a
    // new radius.
    l->setStyleSheet(QString("QLabel { background: %1; border-radius: 14px; margin: 2px; }")
                         .arg(MeetingPanelStyle::withAlpha(MeetingPanelStyle::textTertiary(), 0.18)
                                  .name(QColor::HexArgb)));
    avatar = l;
  }
  row->addWidget(avatar);
  auto* names = new QVBoxLayout;
  names->setSpacing(2);
  names->addWidget(MeetingPanelStyle::label(QString::fromStdString(attendee.name), 13,
                                            MeetingPanelStyle::textPrimary(), QFont::DemiBold));
  // The fallback stands in only for an absent e-mail.
  names->addWidget(
      MeetingPanelStyle::label(QString::fromStdString(attendee.email.value_or("From the invite")),
                               11, MeetingPanelStyle::textFaint()));
  row->addLayout(names, 1);
  row->addSpacing(8);
  row->addWidget(MeetingPanelStyle::label("Not heard yet", 11, MeetingPanelStyle::textFaint()));
  // 76 px in all: 52 for the content plus the 12 px margins above and below.
  card->setFixedHeight(52 + 24);
  return card;
}

} // namespace

// A null model is accepted: nothing is watched, and the refresh() at the end leaves the
// empty-state card showing with the count and the invited block hidden.
MeetingPeopleSection::MeetingPeopleSection(std::shared_ptr<MeetingLiveModel> model, Clock& clock,
                                           QWidget* parent)
    : QWidget(parent), model_(std::move(model)), clock_(clock) {
  MeetingPanelStyle::paintSurface(this);
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(12, 12, 12, 12);
  column->setSpacing(12);
  auto* header = new QHBoxLayout;
  header->addWidget(MeetingPanelStyle::heading("PEOPLE"));
  header->addStretch(1);
  count_ = MeetingPanelStyle::label({}, 11, MeetingPanelStyle::textFaint(), QFont::DemiBold);
  count_->setFont(MeetingPanelStyle::font(11, QFont::DemiBold, true));
  header->addWidget(count_);
  column->addLayout(header);

  auto* emptyCard = new MeetingPanelCard(clock_, false, this);
  auto* emptyRow = new QHBoxLayout(emptyCard);
  emptyRow->setContentsMargins(12, 12, 12, 12);
  emptyRow->setSpacing(8);
  emptyRow->addStretch(1);
  emptyRow->addWidget(new MeetingSymbolView("person.2", 13, MeetingPanelStyle::textTertiary(), 16));
  emptyRow->addWidget(MeetingPanelStyle::label("Waiting for speakers to talk...", 13,
                                               MeetingPanelStyle::textSecondary()));
  emptyRow->addStretch(1);
  empty_ = emptyCard;
  column->addWidget(empty_);

  speakers_ = new QVBoxLayout;
  speakers_->setSpacing(8);
  column->addLayout(speakers_);

  invited_ = new QWidget(this);
  auto* invitedColumn = new QVBoxLayout(invited_);
  invitedColumn->setContentsMargins(0, 4, 0, 0);
  invitedColumn->setSpacing(8);
  invitedColumn->addWidget(MeetingPanelStyle::heading("INVITED, NOT HEARD YET"));
  invitedCards_ = new QVBoxLayout;
  invitedCards_->setSpacing(8);
  invitedColumn->addLayout(invitedCards_);
  // The effect applies to the whole block as it is painted, heading included, so cards that
  // refresh() adds later are dimmed without any styling of their own.
  auto* dim = new QGraphicsOpacityEffect(invited_);
  dim->setOpacity(0.5);
  invited_->setGraphicsEffect(dim);
  column->addWidget(invited_);
  column->addStretch(1);

  // A change to any of these four values reruns the whole refresh(). The explicit call after it
  // gives the tab its first contents, as the layouts are still unfilled here.
  if (model_)
    watch_.watch({&model_->speakers.changed, &model_->currentSpeakerID.changed,
                  &model_->avatars.changed, &model_->calendar.changed},
                 [this] { refresh(); });
  refresh();
}

MeetingPeopleSection::~MeetingPeopleSection() {}

// isHidden() tells whether the card itself was hidden, so the answer holds even while the tab or
// its window is not on screen; isVisible() would be false then.
bool MeetingPeopleSection::showsEmptyState() const {
  return !empty_->isHidden();
}

QString MeetingPeopleSection::countText() const {
  return count_->isHidden() ? QString() : count_->text();
}

QStringList MeetingPeopleSection::invitedNames() const {
  QStringList out;
  if (invited_->isHidden())
    return out;
  for (int i = 0; i < invitedCards_->count(); ++i)
    if (auto* w = invitedCards_->itemAt(i)->widget())
      out << w->property("attendeeName").toString();
  return out;
}

MeetingSpeakerCard* MeetingPeopleSection::card(const std::string& speakerID) const {
  return cards_.find(speakerID);
}

void MeetingPeopleSection::refresh() {
  // One branch is a temporary, so the conditional yields a temporary vector in both cases and the
  // reference keeps it alive until refresh() returns. The steps below therefore work on a copy of
  // the speakers.
  const auto& all = model_ ? model_->speakers.get() : std::vector<MeetingSpeaker>{};
  count_->setVisible(!all.empty());
  // With no speakers the label holds "0" but is hidden, and countText() returns an empty string.
  count_->setText(QString::number(all.size()));
  const auto sorted = MeetingPeopleSectionModel::sortedSpeakers(all);
  std::vector<std::string> ids;
  for (const auto& speaker : sorted)
    ids.push_back(speaker.id);
  // The loop below pairs cards[i] with sorted[i], so the IDs must be passed in sorted order. The
  // factory dereferences model_, which is fine without a model because the ID list is then empty.
  const auto cards = cards_.reconcile(
      ids, [this](const std::string&) { return new MeetingSpeakerCard(*model_, clock_, this); },
      clock_);
  // Deleting a layout item does not delete its widget, so the cards survive and can be added again
  // in the new order. Without this step, a speaker who moved from third to second would keep the
  // old place.
  while (auto* item = speakers_->takeAt(0))
    delete item;
  for (std::size_t i = 0; i < sorted.size(); ++i) {
    cards[i]->show(sorted[i]);
    cards[i]->setVisible(true);
    speakers_->addWidget(cards[i]);
  }
  empty_->setVisible(sorted.empty());

  MeetingPanelStyle::clearLayout(invitedCards_);
  const auto invited =
      model_ ? MeetingPeopleSectionModel::invitedNotHeard(*model_) : std::vector<MeetingAttendee>{};
  for (const auto& attendee : invited)
    invitedCards_->addWidget(peopleInvitedCard(attendee, clock_));
  // Hiding the block takes its heading away too, so no heading stands over an empty list.
  invited_->setVisible(!invited.empty());
}

} // namespace orv
