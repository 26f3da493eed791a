/*
 * Recognises a web service from a browser window's title. The title is cut at separators, the
 * pieces are trimmed and lower-cased, and browser names and tab indicators are dropped. What
 * remains is compared with a keyword table from the end of the title backwards, and the first
 * match gives the host.
 */
#include "common/WindowTitleHost.h"

#include "base/UnicodeText.h"
#include "common/WebHosts.h"

#include <algorithm>
#include <array>
#include <string_view>
#include <utility>
#include <vector>

namespace orv {
namespace {

// En dash, em dash, vertical bar, middle dot.
constexpr std::array<std::string_view, 4> titleSeparators = {"\u2013", "\u2014", "|", "\u00B7"};

// Status texts dropped from the title. Like the other two word tables, this one must be in lower
// case, because parts are lower-cased before the comparison.
constexpr std::array<std::string_view, 7> titleIndicatorWords = {"audio playing",
                                                                 "muted",
                                                                 "camera in use",
                                                                 "microphone in use",
                                                                 "camera and microphone in use",
                                                                 "sharing this tab",
                                                                 "casting"};

constexpr std::array<std::string_view, 10> browserTitleNames = {
    "google chrome", "chrome", "safari", "microsoft edge", "brave", "firefox", "opera",
    "vivaldi",       "arc",    "dia"};

using KeywordHost = std::pair<std::string_view, std::string_view>;
// A keyword must equal a whole part, which is what makes a short one such as "x" usable: "xbox"
// does not match it. Outlook titles yield the office host, not outlookLive.
constexpr std::array<KeywordHost, 30> titleKeywordHosts = {{
    {"gmail", WebHosts::gmail},
    {"outlook", WebHosts::outlookOffice},
    {"proton mail", WebHosts::protonMail},
    {"fastmail", WebHosts::fastmail},
    {"superhuman", WebHosts::superhumanMail},
    {"slack", WebHosts::slack},
    {"whatsapp", WebHosts::whatsAppWeb},
    {"telegram", WebHosts::telegramWeb},
    {"discord", WebHosts::discord},
    {"google chat", WebHosts::googleChat},
    {"notion", WebHosts::notion},
    {"google docs", WebHosts::googleDocs},
    {"google keep", WebHosts::googleKeep},
    {"evernote", WebHosts::evernote},
    {"coda", WebHosts::coda},
    {"chatgpt", WebHosts::chatGPT},
    {"claude", WebHosts::claude},
    {"gemini", WebHosts::gemini},
    {"github", WebHosts::gitHub},
    {"gitlab", WebHosts::gitLab},
    {"linear", WebHosts::linear},
    {"x", WebHosts::x},
    {"twitter", WebHosts::xFormer},
    {"linkedin", WebHosts::linkedIn},
    {"instagram", WebHosts::instagram},
    {"facebook", WebHosts::facebook},
    {"threads", WebHosts::threads},
    {"reddit", WebHosts::reddit},
    {"tiktok", WebHosts::tikTok},
    {"youtube", WebHosts::youTube},
}};

constexpr size_t kTitlePartsConsidered = 4;

template <size_t N>
bool isOneOf(std::string_view part, const std::array<std::string_view, N>& set) {
  return std::find(set.begin(), set.end(), part) != set.end();
}

// Cuts `pieces` at every occurrence of `separator`, keeping the order.
std::vector<std::string> splitEach(const std::vector<std::string>& pieces,
                                   std::string_view separator) {
  std::vector<std::string> out;
  for (const std::string& piece : pieces) {
    size_t from = 0;
    // The separator must not be empty, or the search would find the same position for ever.
    for (size_t at; (at = piece.find(separator, from)) != std::string::npos;
         from = at + separator.size())
      out.push_back(piece.substr(from, at - from));
    // The rest after the last separator, or the whole piece if there was none. It may be empty;
    // the caller drops empty parts.
    out.push_back(piece.substr(from));
  }
  return out;
}

} // namespace

// "Inbox - Gmail - Google Chrome" becomes "inbox" and "gmail" once the browser name is dropped,
// and gives mail.google.com.
std::optional<std::string> hostFromWindowTitle(const std::optional<std::string>& title) {
  if (!title || title->empty())
    return std::nullopt;
  std::vector<std::string> pieces{*title};
  for (std::string_view separator : titleSeparators)
    pieces = splitEach(pieces, separator);
  // The plain hyphen counts only with a space on each side, so hyphenated words stay whole.
  pieces = splitEach(pieces, " - ");
  std::vector<std::string> parts;
  for (const std::string& piece : pieces) {
    std::string part = UnicodeText::lowercased(UnicodeText::trimmedWhitespaceAndNewlines(piece));
    if (!part.empty() && !isOneOf(part, browserTitleNames) && !isOneOf(part, titleIndicatorWords))
      parts.push_back(std::move(part));
  }
  // The limit applies after filtering, so browser names and indicators use up none of the places.
  // With six parts left, first is 2 and the parts at 5 down to 2 are tried.
  const size_t first =
      parts.size() > kTitlePartsConsidered ? parts.size() - kTitlePartsConsidered : 0;
  // The test comes before the decrement, so an empty list ends the loop at once and index 0 is
  // still reached. The last match wins: "Slack | Notion" gives notion.so.
  for (size_t i = parts.size(); i-- > first;)
    for (const auto& [keyword, host] : titleKeywordHosts)
      if (parts[i] == keyword)
        return std::string(host);
  return std::nullopt;
}

} // namespace orv
