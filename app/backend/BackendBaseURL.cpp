/*
 * Decides which base address the process uses. current() passes the environment value to choose(),
 * which trims it and has refusalOf() check it; a refusal leaves the built-in address in place and
 * travels with the result, so that current() can log the reason.
 */
#include "app/backend/BackendBaseURL.h"

#include "app/backend/BackendAddress.h"
#include "platform/http/HttpAddress.h"
#include "base/Log.h"

#include <curl/curl.h>

#include <cstdlib>
#include <memory>

namespace orv {
namespace {

// Whether the URL has `part` at all (user, password, query, fragment).
bool hasPart(CURLU* url, CURLUPart part) {
  char* value = nullptr;
  // libcurl allocates the text it returns, so it is freed on both outcomes; `value` stays null
  // when the part is missing, and curl_free accepts null.
  bool present = curl_url_get(url, part, &value, 0) == CURLUE_OK && value && *value;
  curl_free(value);
  return present;
}

std::optional<BackendURLRefusal::Code> refusalOf(const std::string& url) {
  using Code = BackendURLRefusal::Code;
  // The first failing check names the reason, so an address with both a password and a query is
  // reported as carrying credentials.
  if (!HttpAddress::isWellFormed(url))
    return Code::notAnAddress;
  if (!HttpAddress::isPermitted(url))
    return Code::plainHttpToRemote;
  std::unique_ptr<CURLU, decltype(&curl_url_cleanup)> u(curl_url(), &curl_url_cleanup);
  if (!u || curl_url_set(u.get(), CURLUPART_URL, url.c_str(), 0) != CURLUE_OK)
    return Code::notAnAddress;
  if (hasPart(u.get(), CURLUPART_USER) || hasPart(u.get(), CURLUPART_PASSWORD))
    return Code::carriesCredentials;
  // Searches the raw text, so a bare "?" or "#" at the end is refused even though no query or
  // fragment text follows it.
  if (url.find_first_of("?#") != std::string::npos)
    return Code::queryOrFragment;
  return std::nullopt;
}

} // namespace

BackendBaseURL::Choice BackendBaseURL::choose(const char* value) {
  // Starts as the built-in choice; the early returns below rely on this, and a refusal only adds
  // its reason.
  Choice choice{BackendAddress::standard(), false, std::nullopt};
  if (!value || !*value)
    return choice;
  std::string url = value;
  // Trimming precedes the checks, so the text that is checked is exactly the text that is used.
  while (!url.empty() && url.back() == '/')
    url.pop_back();
  if (auto refused = refusalOf(url)) {
    choice.refusal = BackendURLRefusal{*refused};
    return choice;
  }
  choice.baseURL = url;
  choice.fromEnvironment = true;
  return choice;
}

const std::string& BackendBaseURL::current() {
  // A function-local static runs the lambda once, even with concurrent first calls; later changes
  // to the variable have no effect.
  static const std::string base = [] {
    Choice choice = choose(std::getenv(environmentVariable));
    // The refused value is not repeated: it may hold a password.
    if (choice.refusal)
      Log::line("Backend", std::string(environmentVariable) +
                               " is refused: " + choice.refusal->description() +
                               ". Using the built-in address " + choice.baseURL + ".");
    else if (choice.fromEnvironment)
      Log::line("Backend", "Using " + choice.baseURL + " from " + environmentVariable + ".");
    return choice.baseURL;
  }();
  return base;
}

} // namespace orv
