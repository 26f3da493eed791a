#pragma once

// The web hosts of the outside services the destination tables name, chosen once here so that
// every table repeating a host (sites, output kinds, coding treatment) agrees. All lower case,
// without "www.".
namespace orv::WebHosts {

// Mail
inline constexpr const char* gmail = "mail.google.com";
inline constexpr const char* outlookLive = "outlook.live.com";
inline constexpr const char* outlookOffice = "outlook.office.com";
inline constexpr const char* outlookOffice365 = "outlook.office365.com";
inline constexpr const char* yahooMail = "mail.yahoo.com";
inline constexpr const char* fastmail = "app.fastmail.com";
inline constexpr const char* protonMail = "mail.proton.me";
inline constexpr const char* zohoMail = "mail.zoho.com";
inline constexpr const char* superhuman = "superhuman.com";
inline constexpr const char* superhumanMail = "mail.superhuman.com";
inline constexpr const char* missive = "mail.missiveapp.com";
inline constexpr const char* hey = "app.hey.com";
inline constexpr const char* aolMail = "mail.aol.com";
inline constexpr const char* roundcube = "roundcube.net";

// Messaging
inline constexpr const char* whatsAppWeb = "web.whatsapp.com";
inline constexpr const char* slack = "app.slack.com";
inline constexpr const char* telegramWeb = "web.telegram.org";
inline constexpr const char* discord = "discord.com";
inline constexpr const char* googleMessages = "messages.google.com";
inline constexpr const char* skypeWeb = "web.skype.com";
inline constexpr const char* googleChat = "chat.google.com";

// Notes, documents and AI assistants
inline constexpr const char* notion = "notion.so";
inline constexpr const char* googleDocs = "docs.google.com";
inline constexpr const char* googleKeep = "keep.google.com";
inline constexpr const char* roamResearch = "roamresearch.com";
inline constexpr const char* craft = "craft.do";
inline constexpr const char* evernote = "evernote.com";
inline constexpr const char* oneNote = "onenote.com";
inline constexpr const char* coda = "coda.io";
inline constexpr const char* slab = "slab.com";
inline constexpr const char* chatGPT = "chatgpt.com";
inline constexpr const char* chatGPTFormer = "chat.openai.com";
inline constexpr const char* claude = "claude.ai";
inline constexpr const char* gemini = "gemini.google.com";

// Code hosting and issue tracking
inline constexpr const char* gitHub = "github.com";
inline constexpr const char* gitLab = "gitlab.com";
inline constexpr const char* linear = "linear.app";

// Social
inline constexpr const char* x = "x.com";
inline constexpr const char* xFormer = "twitter.com";
inline constexpr const char* linkedIn = "linkedin.com";
inline constexpr const char* instagram = "instagram.com";
inline constexpr const char* facebook = "facebook.com";
inline constexpr const char* threads = "threads.net";
inline constexpr const char* bluesky = "bsky.app";
inline constexpr const char* reddit = "reddit.com";
inline constexpr const char* tikTok = "tiktok.com";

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
