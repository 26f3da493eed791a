#pragma once

#include "common/WebHosts.h"

// The web hosts of the outside services the destination tables name, chosen once here (or, for
// the hosts the detector service knows too, in common/WebHosts.h) so that every table repeating a
// host (sites, output kinds, coding treatment) agrees. All lower case, without "www.".
namespace orv::WebHosts {

// Mail
inline constexpr const char* outlookOffice365 = "outlook.office365.com";
inline constexpr const char* yahooMail = "mail.yahoo.com";
inline constexpr const char* zohoMail = "mail.zoho.com";
inline constexpr const char* superhuman = "superhuman.com";
inline constexpr const char* missive = "mail.missiveapp.com";
inline constexpr const char* hey = "app.hey.com";
inline constexpr const char* aolMail = "mail.aol.com";
inline constexpr const char* roundcube = "roundcube.net";

// Messaging
inline constexpr const char* googleMessages = "messages.google.com";
inline constexpr const char* skypeWeb = "web.skype.com";

// Notes, documents and AI assistants
inline constexpr const char* roamResearch = "roamresearch.com";
inline constexpr const char* craft = "craft.do";
inline constexpr const char* oneNote = "onenote.com";
inline constexpr const char* slab = "slab.com";
inline constexpr const char* chatGPTFormer = "chat.openai.com";

// Social
inline constexpr const char* bluesky = "bsky.app";

// Meetings and calendars
inline constexpr const char* googleCalendar = "calendar.google.com";
inline constexpr const char* googleMeet = "meet.google.com";
inline constexpr const char* zoom = "zoom.us";
inline constexpr const char* teams = "teams.microsoft.com";
inline constexpr const char* teamsLive = "teams.live.com";
inline constexpr const char* calendly = "calendly.com";

// Tasks
inline constexpr const char* todoist = "app.todoist.com";
inline constexpr const char* asana = "app.asana.com";
inline constexpr const char* trello = "trello.com";
inline constexpr const char* clickUp = "app.clickup.com";
inline constexpr const char* googleTasks = "tasks.google.com";

} // namespace orv::WebHosts
