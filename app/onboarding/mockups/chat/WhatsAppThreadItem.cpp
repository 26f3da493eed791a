/*
 * Holds the scripted conversation of the open chat as one constant list, built on the first call
 * and returned by reference after that. Day chips and messages share the list, so the order here
 * is the order of the thread.
 */
#include "app/onboarding/mockups/chat/WhatsAppThreadItem.h"

namespace orv {

const std::vector<WhatsAppThreadItem>& WhatsAppThreadItem::demoThread() {
  using Item = WhatsAppThreadItem;
  // The flag passed first to message() is true for the user's own side. The last message also
  // appears as the open chat's preview in the chat list.
  static const std::vector<Item> thread = {
      Item::day("Yesterday"),
      Item::message(false,
                    "Can you come have a look at the bathroom this week? Keen to get a price "
                    "before we book the tiler",
                    "4:41 PM"),
      Item::message(true, "Yep no worries, I can swing by tomorrow arvo", "4:52 PM"),
      Item::message(false, "Perfect, anytime after 3 works", "4:53 PM"),
      Item::message(true, "Sweet as, see you then", "4:55 PM"),
      Item::day("Today"),
      Item::message(false, "Morning mate, any word on that quote for the bathroom?", "9:12 AM"),
      Item::message(true, "Morning! Finishing it off now", "9:14 AM"),
      Item::message(false, "Legend. Keen to lock in dates before the long weekend if we can",
                    "9:15 AM"),
      Item::message(true, "Should be sweet, I will know more after the walkthrough", "9:17 AM"),
      Item::message(false, "No rush, just let me know \U0001F44D", "9:18 AM"),
  };
  return thread;
}

} // namespace orv
