/*
 * Recognises meeting places in two notations, web addresses and "platform/code" strings. The
 * address readers start from secureAddress, which lets through only https addresses with a host,
 * and compare the lower-cased host with the constants below. parseSessionCode splits its text and
 * passes the parts to platformFromRaw and isValidCode. For Meet, isValidCode builds an address and
 * goes back through meetCode, so both notations share one rule for Meet codes.
 */
#include "common/GoogleAmbrelleBase.h"

#include "base/Graphemes.h"
#include "base/IcuRegex.h"
#include "base/TextPieces.h"
#include "base/URLComponents.h"
#include "base/Utf8.h"

#include <unicode/uchar.h>

#include <algorithm>
#include <vector>

namespace orv {

namespace {

constexpr std::string_view meetHost = "meet.google.com";
constexpr std::string_view zoomDomain = "zoom.us";
constexpr std::string_view teamsWorkHost = "teams.microsoft.com";
constexpr std::string_view teamsPersonalHost = "teams.live.com";

// Each byte is taken as unsigned char because std::tolower is undefined for negative values other
// than EOF.
std::string lowerAscii(std::string_view text) {
  std::string out(text);
  std::transform(out.begin(), out.end(), out.begin(),
                 [](unsigned char c) { return char(std::tolower(c)); });
  return out;
}

std::vector<std::string> pathPieces(std::string_view path) {
  std::vector<std::string> pieces;
  for (auto piece : TextPieces::nonEmpty(path, '/'))
    pieces.emplace_back(piece);
  return pieces;
}

// The path as the address means it: percent escapes decoded where they decode.
std::string decodedPath(const URLComponents& url) {
  return URLComponents::percentDecode(url.path).value_or(url.path);
}

// The secure web address's parts with the host lower-cased; nothing for anything else.
std::optional<URLComponents> secureAddress(std::string_view text) {
  auto url = URLComponents::parse(text);
  if (!url || url->scheme != "https" || !url->host)
    return std::nullopt;
  url->host = lowerAscii(*url->host);
  return url;
}

// The length is counted in graphemes, but the numeric test looks at each code point and takes
// digits of other scripts too. "123456789" passes with nine; "12345678" is one short.
bool isZoomNumber(std::string_view piece) {
  size_t count = Graphemes::count(piece);
  if (count < 9 || count > 12 || !Utf8::isValid(piece))
    return false;
  bool numeric = true;
  Utf8::forEach(piece, [&](char32_t c) {
    numeric = numeric && u_getIntPropertyValue(UChar32(c), UCHAR_NUMERIC_TYPE) != U_NT_NONE;
  });
  return numeric;
}

} // namespace

std::string_view GoogleAmbrelleBase::rawValue(Platform platform) {
  switch (platform) {
  case Platform::meet:
    return "meet";
  case Platform::zoom:
    return "zoom";
  case Platform::teams:
    return "teams";
  case Platform::facetime:
    return "facetime";
  }
  // Reached only by a value outside the enumeration; the switch returns for all four platforms.
  return "meet";
}

std::optional<GoogleAmbrelleBase::Platform>
GoogleAmbrelleBase::platformFromRaw(std::string_view raw) {
  // Compares against rawValue, so the names are spelled in one place. A platform left out of
  // allPlatforms would not be found.
  for (Platform platform : allPlatforms)
    if (rawValue(platform) == raw)
      return platform;
  return std::nullopt;
}

std::optional<std::string> GoogleAmbrelleBase::meetCode(std::string_view text) {
  // Compiled once, on the first call, and then reused.
  static const IcuRegex pattern = IcuRegex::compile("^[a-z]{3}-[a-z]{4}-[a-z]{3}$");
  auto url = secureAddress(text);
  if (!url || *url->host != meetHost)
    return std::nullopt;
  std::string path = decodedPath(*url);
  size_t first = path.find_first_not_of('/');
  if (first == std::string::npos)
    return std::nullopt;
  // Slashes are cut at both ends only. For "/abc-defg-hij/" first is 1 and the last other
  // character is at 12, so 12 characters remain. A slash further in stays and makes the pattern
  // fail.
  path = path.substr(first, path.find_last_not_of('/') - first + 1);
  if (!pattern.matchesIn(path))
    return std::nullopt;
  return path;
}

std::optional<GoogleAmbrelleBase::Link> GoogleAmbrelleBase::meetingLink(std::string_view text) {
  auto url = secureAddress(text);
  if (!url)
    return std::nullopt;
  const std::string& host = *url->host;
  // The Meet host is settled here: a page there without a call code gives no link.
  if (host == meetHost) {
    if (auto code = meetCode(text))
      return Link{Platform::meet, *code};
    return std::nullopt;
  }
  std::string path = decodedPath(*url);
  // The dot in front makes this a test for subdomains: "us02web.zoom.us" passes, "notzoom.us" does
  // not.
  if (host == zoomDomain || host.ends_with("." + std::string(zoomDomain))) {
    auto pieces = pathPieces(path);
    // The marker and the number may stand anywhere in the path. "/wc/123456789/start" has the
    // marker "wc" and gives 123456789, while "/j/help" has a marker but no number and gives
    // nothing.
    bool marked = std::any_of(pieces.begin(), pieces.end(), [](const std::string& piece) {
      return piece == "wc" || piece == "j" || piece == "s";
    });
    if (!marked)
      return std::nullopt;
    for (const auto& piece : pieces)
      if (isZoomNumber(piece))
        return Link{Platform::zoom, piece};
    return std::nullopt;
  }
  if (host == teamsWorkHost || host == teamsPersonalHost) {
    // No meeting number is taken from a Teams address; the code only tells a join page from any
    // other page on the two hosts. The fragment is searched too, since the join marker can stand
    // behind the "#".
    bool join = path.find("meetup-join") != std::string::npos ||
                path.find("/v2") != std::string::npos ||
                (url->fragment && url->fragment->find("meetup-join") != std::string::npos);
    return Link{Platform::teams, join ? "join" : "web"};
  }
  return std::nullopt;
}

std::optional<GoogleAmbrelleBase::Link>
GoogleAmbrelleBase::parseSessionCode(std::string_view code) {
  size_t start = code.find_first_not_of('/');
  if (start == std::string_view::npos)
    return std::nullopt;
  code.remove_prefix(start);
  size_t slash = code.find('/');
  if (slash == std::string_view::npos)
    return std::nullopt;
  std::string_view first = code.substr(0, slash);
  std::string_view rest = code.substr(slash + 1);
  // Empty pieces are dropped: the separator may be followed by more of them.
  size_t restStart = rest.find_first_not_of('/');
  if (restStart == std::string_view::npos)
    return std::nullopt;
  // "/zoom//123456789" arrives here as first "zoom" and rest "/123456789", and leaves as
  // 123456789. Later slashes stay in rest, and isValidCode then refuses it.
  rest.remove_prefix(restStart);
  auto platform = platformFromRaw(first);
  if (!platform || !isValidCode(rest, *platform))
    return std::nullopt;
  return Link{*platform, std::string(rest)};
}

bool GoogleAmbrelleBase::isValidCode(std::string_view code, Platform platform) {
  switch (platform) {
  case Platform::meet:
    // meetCode trims slashes and decodes escapes, so comparing its result with the input accepts
    // only a code already in its plain form: "abc-defg-hij/" fails. An empty result equals no
    // string.
    return meetCode("https://" + std::string(meetHost) + "/" + std::string(code)) == code;
  // meetingLink never produces "app", but a session code may carry it for Zoom, Teams and
  // FaceTime.
  case Platform::zoom:
    return code == "app" || isZoomNumber(code);
  case Platform::teams:
    return code == "app" || code == "join" || code == "web";
  case Platform::facetime:
    return code == "app";
  }
  return false;
}

} // namespace orv
