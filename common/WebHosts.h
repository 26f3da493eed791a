#pragma once

// The web hosts that both the application and the detector service name: the services a
// browser window's title can be recognised by. The application's destination tables add their
// own hosts to this namespace (app/dictation/destination/WebHosts.h), so each host is chosen once.
// All lower case, without "www.".
namespace orv::WebHosts {

// Mail
inline constexpr const char* gmail = "mail.google.com";
inline constexpr const char* outlookLive = "outlook.live.com";
inline constexpr const char* outlookOffice = "outlook.office.com";
inline constexpr const char* fastmail = "app.fastmail.com";
inline constexpr const char* protonMail = "mail.proton.me";
inline constexpr const char* superhumanMail = "mail.superhuman.com";

// Messaging
inline constexpr const char* whatsAppWeb = "web.whatsapp.com";
inline constexpr const char* slack = "app.slack.com";
inline constexpr const char* telegramWeb = "web.telegram.org";
inline constexpr const char* discord = "discord.com";
inline constexpr const char* googleChat = "chat.google.com";

// Notes, documents and AI assistants
inline constexpr const char* notion = "notion.so";
inline constexpr const char* googleDocs = "docs.google.com";
inline constexpr const char* googleKeep = "keep.google.com";
inline constexpr const char* evernote = "evernote.com";
inline constexpr const char* coda = "coda.io";
inline constexpr const char* chatGPT = "chatgpt.com";
inline constexpr const char* claude = "claude.ai";
inline constexpr const char* gemini = "gemini.google.com";

// Code hosting and issue tracking
inline constexpr const char* gitHub = "github.com";
inline constexpr const char* gitLab = "gitlab.com";
inline constexpr const char* linear = "linear.app";

// Social and video
inline constexpr const char* x = "x.com";
inline constexpr const char* xFormer = "twitter.com";
inline constexpr const char* linkedIn = "linkedin.com";
inline constexpr const char* instagram = "instagram.com";
inline constexpr const char* facebook = "facebook.com";
inline constexpr const char* threads = "threads.net";
inline constexpr const char* reddit = "reddit.com";
inline constexpr const char* tikTok = "tiktok.com";
inline constexpr const char* youTube = "youtube.com";

} // namespace orv::WebHosts
