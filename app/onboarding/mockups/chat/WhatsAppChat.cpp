/*
 * Builds the fixed rows of the mock chat list once and hands out references to them. A helper
 * fills the fields common to the rows; pins, unread count, ticks and the active flag are then set
 * on the row just added. The open contact's name and avatar come from accessors that the list
 * builder calls too, so its row cannot drift from what other callers read.
 */
#include "app/onboarding/mockups/chat/WhatsAppChat.h"

#include "base/Crypto.h"

namespace orv {
namespace {

using ChatAvatarKind = WhatsAppChat::Avatar::Kind;

WhatsAppChat demoChat(std::string name, std::string when, std::string preview,
                      WhatsAppChat::Avatar avatar) {
  WhatsAppChat chat;
  // The id is random, so it differs between runs and cannot serve as a stored key.
  chat.id = Crypto::randomUUID();
  chat.name = std::move(name);
  chat.when = std::move(when);
  chat.preview = std::move(preview);
  chat.avatar = std::move(avatar);
  return chat;
}

std::vector<WhatsAppChat> makeDemoChats() {
  std::vector<WhatsAppChat> chats;
  chats.push_back(demoChat("Site 2 crew", "2:14 PM", "Dale: Scaffold is sorted until the 30th",
                           {ChatAvatarKind::group, "", 0x3B2A55}));
  // `back()` is the row just pushed, so flag lines must stay directly under their own push_back.
  chats.back().pinned = true;
  chats.back().unread = 2;
  // The preview and time repeat the last message of WhatsAppThreadItem::demoThread(); change them
  // together.
  chats.push_back(demoChat(WhatsAppChat::openContactName(), "9:18 AM",
                           "No rush, just let me know \U0001F44D",
                           WhatsAppChat::openContactAvatar()));
  chats.back().pinned = true;
  chats.back().active = true;
  chats.push_back(demoChat("Maya Okafor", "1:37 PM", "Loved the matte ones",
                           {ChatAvatarKind::initials, "MO", 0x5B3F6E}));
  chats.back().ticks = WhatsAppChat::Ticks::read;
  chats.push_back(demoChat("Coastline Tiles", "11:48 AM", "Price list sent through",
                           {ChatAvatarKind::person, "", 0x103A3A}));
  chats.push_back(demoChat("Tom Brennan", "10:20 AM", "See you at 10:30",
                           {ChatAvatarKind::initials, "TB", 0x2F5E6B}));
  chats.back().ticks = WhatsAppChat::Ticks::read;
  chats.push_back(demoChat("Brightline Electrical", "Yesterday", "Revised quote is in your inbox",
                           {ChatAvatarKind::group, "", 0x1D2B52}));
  chats.push_back(demoChat("Summit Roofing", "Yesterday", "Photos from the north side",
                           {ChatAvatarKind::person, "", 0x12353C}));
  chats.back().ticks = WhatsAppChat::Ticks::sent;
  chats.push_back(
      demoChat("Mum", "Thursday", "Dinner Sunday?", {ChatAvatarKind::person, "", 0x3C1F33}));
  return chats;
}

} // namespace

const std::vector<WhatsAppChat>& WhatsAppChat::demoList() {
  // Built on the first call and then kept, so the ids and references stay the same while the
  // process runs.
  static const std::vector<WhatsAppChat> chats = makeDemoChats();
  return chats;
}

const std::string& WhatsAppChat::openContactName() {
  static const std::string name = "Jordan Ellery";
  return name;
}

const WhatsAppChat::Avatar& WhatsAppChat::openContactAvatar() {
  static const Avatar avatar{Avatar::Kind::initials, "JE", 0x7A4B2A};
  return avatar;
}

} // namespace orv
