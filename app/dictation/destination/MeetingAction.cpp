/*
 * Supplies the labels, image names and application identifiers for each target of a follow-up
 * action, and sorts, reads and writes the actions themselves. The lookups depend on nothing but
 * the App value given. decode() and encode() use the same ten keys, so a key added to one is
 * needed in the other.
 */
#include "app/dictation/destination/MeetingAction.h"

#include "base/TextFolding.h"

#include <algorithm>
#include <map>

namespace orv {

// The empty name for unknown is what hasIcon() tests.
std::string MeetingAction::iconName(App app) {
  return app == App::unknown ? "" : rawValue(app);
}

std::string MeetingAction::rawValue(App app) {
  // The qualification matters: a plain rawValue would find this member again and not the
  // namespace's function.
  return std::string(orv::rawValue(app));
}

bool MeetingAction::hasIcon(App app) {
  return !iconName(app).empty();
}

std::string MeetingAction::actionTitle(App app) {
  // There is no default case, so compilers can warn when a new target is left out. The return
  // after the switch covers a value outside the enumerators.
  switch (app) {
  case App::gmail:
    return "Draft in Gmail";
  case App::outlook:
    return "Draft in Outlook";
  case App::whatsapp:
    return "Open WhatsApp";
  case App::slack:
    return "Open Slack";
  case App::calendar:
    return "Add to Calendar";
  case App::files:
    return "Open Files";
  case App::sms:
    return "Open Messages";
  case App::reminders:
    return "Add reminder";
  case App::unknown:
    return "Copy";
  case App::orvindle:
    return "Open Orvindle";
  case App::appleNotes:
    return "Open Notes";
  }
  return "Copy";
}

std::string MeetingAction::displayName(App app) {
  switch (app) {
  case App::gmail:
    return "Gmail";
  case App::outlook:
    return "Outlook";
  case App::whatsapp:
    return "WhatsApp";
  case App::slack:
    return "Slack";
  case App::calendar:
    return "Calendar";
  case App::files:
    return "Files";
  case App::sms:
    return "Messages";
  case App::reminders:
    return "Reminders";
  case App::unknown:
    return "No app";
  case App::orvindle:
    return "Orvindle";
  case App::appleNotes:
    return "Notes";
  }
  return "No app";
}

const std::vector<std::string>& MeetingAction::bundleIdentifiers(App app) {
  // The map is allocated once and never freed, so references into it stay valid while other
  // statics are destroyed at exit. Unknown has no entry and gets the shared empty list.
  static const auto* table = new std::map<App, std::vector<std::string>>{
      {App::gmail, {}},
      {App::outlook, {"com.microsoft.Outlook", "com.apple.mail"}},
      {App::whatsapp, {"net.whatsapp.WhatsApp", "desktop.WhatsApp"}},
      {App::slack, {"com.tinyspeck.slackmacgap"}},
      {App::calendar, {"com.apple.iCal"}},
      {App::files, {"com.apple.finder"}},
      {App::sms, {"com.apple.MobileSMS"}},
      {App::reminders, {"com.apple.reminders"}},
      {App::orvindle, {ORV_BUNDLE_ID}},
      {App::appleNotes, {"com.apple.Notes"}},
  };
  static const std::vector<std::string> none;
  auto found = table->find(app);
  return found == table->end() ? none : found->second;
}

// These two names also stand in FaviconCache::siteIconNames().
std::string MeetingAction::assetImageName(App app) {
  if (app == App::gmail)
    return "ServiceIconGmail";
  if (app == App::slack)
    return "ServiceIconSlack";
  return "";
}

std::string MeetingAction::fallbackSymbolName(App app) {
  switch (app) {
  case App::gmail:
  case App::outlook:
    return "envelope.fill";
  case App::calendar:
    return "calendar";
  case App::files:
    return "folder.fill";
  case App::reminders:
    return "checklist";
  case App::unknown:
    return "checkmark.circle";
  case App::orvindle:
  case App::appleNotes:
    return "note.text";
  case App::whatsapp:
  case App::slack:
  case App::sms:
    return "bubble.left.fill";
  }
  return "checkmark.circle";
}

std::vector<MeetingAction> MeetingAction::sortedByPriority(std::vector<MeetingAction> actions) {
  // Compares the enumerators' positions, so reordering Priority changes the result. The stable
  // sort turns low, normal A, high, normal B into high, normal A, normal B, low.
  std::stable_sort(actions.begin(), actions.end(), [](const auto& a, const auto& b) {
    return static_cast<int>(a.priority) < static_cast<int>(b.priority);
  });
  return actions;
}

MeetingAction MeetingAction::decode(const JsonReader& r) {
  MeetingAction v;
  v.title = r.required<std::string>("title");
  v.kind = fromRawValue<Kind>(r.required<std::string>("kind")).value_or(Kind::task);
  v.app = fromRawValue<App>(r.required<std::string>("app")).value_or(App::unknown);
  v.detail = r.required<std::string>("detail");
  v.who = r.required<std::string>("who");
  v.whenHint = r.required<std::string>("whenHint");
  v.needsFile = r.required<bool>("needsFile");
  v.confidence = r.required<double>("confidence");
  v.quote = r.required<std::string>("quote");
  auto priority = r.optional<std::string>("priority");
  // Only this text is lower-cased before matching: "High" gives high, whereas an app of "Slack"
  // gives unknown.
  v.priority =
      priority
          ? fromRawValue<Priority>(TextFolding::lowercased(*priority)).value_or(Priority::normal)
          : Priority::normal;
  return v;
}

// Writes the decoded values, so fallbacks become permanent: an unrecognised kind is written back
// as task, and an absent priority as normal.
void MeetingAction::encode(JsonWriter& w) const {
  w.put("title", title);
  w.put("kind", kind);
  w.put("app", app);
  w.put("detail", detail);
  w.put("who", who);
  w.put("whenHint", whenHint);
  w.put("needsFile", needsFile);
  w.put("confidence", confidence);
  w.put("quote", quote);
  w.put("priority", priority);
}

} // namespace orv
