/*
 * Decides which coding treatment a dictation destination gets, and holds the fixed tables behind
 * that choice. classifyDestination trims the key, then compares it with the app tables in its own
 * casing and with the web hosts in lower case, taking the first hit. The tables are function-local
 * statics, built on first use and handed out by const reference, so callers may keep the reference
 * but not change the contents.
 */
#include "app/dictation/coding/CodingPrompt.h"

#include "app/dictation/destination/WebHosts.h"
#include "base/UnicodeText.h"

#include <unicode/uchar.h>

namespace orv::CodingPrompt {
namespace {

// True for the entry itself and for its subdomains. With entry "example.com" (11 bytes),
// "docs.example.com" (16) has a "." at index 16 - 11 - 1 = 4 and passes, while "notexample.com"
// has a "t" before the suffix and fails. The size test must come first, because the unsigned
// subtractions would wrap for a shorter host.
bool inDomain(const std::string& host, const std::string& entry) {
  return host == entry || (host.size() > entry.size() &&
                           host.compare(host.size() - entry.size(), entry.size(), entry) == 0 &&
                           host[host.size() - entry.size() - 1] == '.');
}

// Unicode space separators and the tab; line breaks stay.
bool isSpaceOrTab(UChar32 c) {
  // The tab is a control character, not a space separator, so it needs its own test; the no-break
  // space is covered by the category.
  return c == '\t' || u_charType(c) == U_SPACE_SEPARATOR;
}

} // namespace

std::string trimmedSpacesAndTabs(const std::string& text) {
  icu::UnicodeString s = UnicodeText::u16(text);
  int32_t start = 0, end = s.length();
  while (start < end && isSpaceOrTab(s.char32At(start)))
    start = s.moveIndex32(start, 1);
  // `end` is exclusive, so the last character starts one code point before it. moveIndex32 steps
  // over whole code points and never cuts a surrogate pair. Text made up of spaces alone ends with
  // start == end and gives an empty string.
  while (end > start && isSpaceOrTab(s.char32At(s.moveIndex32(end, -1))))
    end = s.moveIndex32(end, -1);
  return UnicodeText::u8(UnicodeText::substring(s, start, end));
}

bool matchesBundleFamily(const std::vector<std::string>& families, const std::string& identifier) {
  for (const auto& entry : families)
    if (identifier == entry ||
        (identifier.size() > entry.size() && identifier.compare(0, entry.size(), entry) == 0 &&
         identifier[entry.size()] == '.'))
      return true;
  return false;
}

const std::vector<std::string>& terminalBundleIdentifiers() {
  static const std::vector<std::string> ids{
      "com.apple.Terminal",   "com.googlecode.iterm2", "com.mitchellh.ghostty",  "dev.warp",
      "net.kovidgoyal.kitty", "org.alacritty",         "com.github.wez.wezterm", "co.zeit.hyper"};
  return ids;
}

const std::vector<std::string>& editorBundleIdentifiers() {
  // Preview editions need their own rows: in "dev.zed.Zed-Preview" the entry "dev.zed.Zed" is
  // followed by "-", not ".", so matchesBundleFamily rejects it.
  static const std::vector<std::string> ids{"com.microsoft.VSCode",
                                            "com.microsoft.VSCodeInsiders",
                                            "com.todesktop.230313mzl4w4u92",
                                            "com.exafunction.windsurf",
                                            "dev.zed.Zed",
                                            "dev.zed.Zed-Preview",
                                            "com.openai.codex",
                                            "com.anthropic.claudefordesktop"};
  return ids;
}

const std::vector<std::string>& chatBundleIdentifiers() {
  static const std::vector<std::string> ids{"com.openai.chat"};
  return ids;
}

const std::string& codingWebHost() {
  static const std::string host = WebHosts::claude;
  return host;
}

const std::vector<std::string>& chatAndDeveloperWebHosts() {
  static const std::vector<std::string> hosts{WebHosts::chatGPT, WebHosts::chatGPTFormer,
                                              WebHosts::gemini,  WebHosts::gitHub,
                                              WebHosts::gitLab,  WebHosts::linear};
  return hosts;
}

// The key may be an app identifier or a web host; both kinds are tried. Coding tools are tested
// before chat sites at each stage, so a key fitting both would count as a coding tool. Callers
// must tell an absent result from a held false: an optional holding false is still true in a plain
// condition.
std::optional<bool> classifyDestination(const std::optional<std::string>& key) {
  if (!key)
    return std::nullopt;
  std::string trimmed = trimmedSpacesAndTabs(*key);
  if (trimmed.empty())
    return std::nullopt;
  if (matchesBundleFamily(terminalBundleIdentifiers(), trimmed) ||
      matchesBundleFamily(editorBundleIdentifiers(), trimmed))
    return false;
  // Host names ignore case, so they are compared in lower case. The app tables contain capitals,
  // as in "com.apple.Terminal", and therefore have to be compared with `trimmed`.
  std::string lower = UnicodeText::lowercased(trimmed);
  if (inDomain(lower, codingWebHost()))
    return false;
  if (matchesBundleFamily(chatBundleIdentifiers(), trimmed))
    return true;
  for (const auto& host : chatAndDeveloperWebHosts())
    if (inDomain(lower, host))
      return true;
  return std::nullopt;
}

// Entries may hold spaces or punctuation, as "draft PR" and "Next.js" do, so they need escaping
// before use in a regex.
const std::vector<std::string>& builtInTerms() {
  static const std::vector<std::string> terms{
      "GitHub", "JSON", "YAML", "TypeScript", "JavaScript", "Next.js", "Node.js", "React",
      "SwiftUI", "Swift", "Xcode", "npm", "bun", "pnpm", "git", "repo", "PR", "commit", "rebase",
      "branch", "main", "merge", "diff", "draft PR", "worktree", "stash", "cherry-pick", "Claude",
      "Claude Code", "Opus", "Sonnet", "Codex", "Gemini", "Antigravity", "Cursor", "Supabase",
      "Vercel", "Tailwind", "Astro", "API", "CLI", "env", ".env", "localhost", "port", "dev server",
      "bun dev", "npm run build", "swift build", "xcodebuild", "regex", "async", "await",
      "async/await", "MainActor", "Sendable", "@Published", "ObservableObject", "useEffect",
      "useState", "macOS", "iOS", "Info.plist", "package.json", "README", "Drizzle", "Turso",
      "Prisma", "Postgres", "SQL", "RLS", "Docker", "endpoint", "config", "refactor", "lint",
      "stdout", "sudo", "cd", "ls", "grep", "Swift Package Manager", "SPM", "XcodeGen", "pbxproj",
      "project.pbxproj", "entitlements", "LaunchAgent", "launchd", "CI", "GitHub Actions",
      "TestFlight", "App Store Connect",
      "PocketSphinx", // the on-device speech-recognition package
      "Whisper", "WhisperModelStore", "Foundation Models", "Apple Intelligence", "SpeechAnalyzer",
      "AVCaptureSession", "Combine", "SwiftData", "Core Data", "CloudKit", "iCloud", "shadcn",
      "Zod", "tRPC", "edge function", "webhook", "Stripe", "Resend", "Twilio", "ElevenLabs",
      "OAuth", "JWT", "UUID", "Homebrew", "brew", "zsh", "Ghostty", "Fable", "Railway", "Netlify",
      "WordPress", "Cmd+Fn", "Orvindle",
      // The maker's own projects.
      "OrvindleMac", "Notch Pill Studio", "Tarnwick", "Ambrelle", "Take Vocabulary",
      "Coding Vocabulary", "orvindle-server"};
  return terms;
}

} // namespace orv::CodingPrompt
