#pragma once

#include "app/meetings/panel/views/MeetingEntranceEffect.h"
#include "base/Clock.h"
#include "platform/screens/ReduceMotion.h"

#include <QVBoxLayout>

#include <functional>
#include <map>
#include <string>
#include <vector>

namespace orv {

// The cards of a live tab kept by row ID, so a card keeps its state (hover, edit mode, a
// growing row) while its row stays, and only rows that are new play the entrance.
template <class Card> class MeetingKeyedCards {
public:
  Card* find(const std::string& id) const {
    const auto it = cards_.find(id);
    return it == cards_.end() ? nullptr : it->second;
  }
  const std::vector<std::string>& order() const { return order_; }
  bool empty() const { return order_.empty(); }
  const std::map<std::string, Card*>& all() const { return cards_; }

  // The cards for `ids`, in order: kept ones reused, new ones made by `make` (with the entrance
  // once the tab has been shown, and only for rows `enters` accepts when it is given), the
  // others hidden and deleted later, since a card may be going away from inside one of its own
  // handlers.
  std::vector<Card*> reconcile(const std::vector<std::string>& ids,
                               const std::function<Card*(const std::string&)>& make, Clock& clock,
                               const std::function<bool(const std::string&)>& enters = {}) {
    const bool reduceMotion = ReduceMotion::isOn();
    std::map<std::string, Card*> kept;
    std::vector<Card*> cards;
    for (const auto& id : ids) {
      auto* card = find(id);
      if (!card) {
        card = make(id);
        if (shown_ && (!enters || enters(id)))
          MeetingEntranceEffect::play(card, clock, reduceMotion);
      }
      cards_.erase(id);
      kept[id] = card;
      cards.push_back(card);
    }
    for (auto& [id, gone] : cards_) {
      gone->hide();
      gone->deleteLater();
    }
    cards_ = std::move(kept);
    order_ = ids;
    shown_ = true;
    return cards;
  }

  // Puts the cards into `layout` in order, ahead of whatever follows them (a stretch). A layout
  // already in order is left alone, so an update inside a row costs no new layout.
  static void placeInOrder(QVBoxLayout* layout, const std::vector<Card*>& cards) {
    std::size_t i = 0;
    while (i < cards.size() && int(i) < layout->count() &&
           layout->itemAt(int(i))->widget() == cards[i])
      ++i;
    for (; i < cards.size(); ++i) {
      layout->removeWidget(cards[i]);
      layout->insertWidget(int(i), cards[i]);
    }
    for (auto* card : cards)
      if (card->isHidden())
        card->setVisible(true);
  }

private:
  std::map<std::string, Card*> cards_;
  std::vector<std::string> order_;
  bool shown_ = false;
};

} // namespace orv
