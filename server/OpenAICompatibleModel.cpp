/*
 * Sends a prompt to a language model server on this machine and returns the text of its reply. The
 * constructor parses the base URL once through endpointFor and throws when it is refused, so
 * complete starts from a checked host, port and path. Each complete call has its own HTTP client
 * and a watchdog thread that ends the call at the deadline and is joined before the result is
 * judged.
 */
#include "server/OpenAICompatibleModel.h"
#include "server/ModelAnswers.h"

#include "base/Log.h"
#include "platform/http/HttpAddress.h"

#include <charconv>
#include <condition_variable>
#include <httplib.h>
#include <mutex>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <thread>

namespace orv {

std::optional<OpenAICompatibleModel::Endpoint>
OpenAICompatibleModel::endpointFor(const std::string& baseUrl) {
  const std::string scheme = "http://";
  if (baseUrl.rfind(scheme, 0) != 0)
    return std::nullopt;
  std::string rest = baseUrl.substr(scheme.size());
  size_t slash = rest.find('/');
  std::string authority = rest.substr(0, slash);
  std::string prefix = slash == std::string::npos ? "" : rest.substr(slash);
  // Trailing slashes go first, so "/v1/" is recognised as "/v1" below and the path gets no double
  // slash.
  while (!prefix.empty() && prefix.back() == '/')
    prefix.pop_back();
  Endpoint e;
  // An IPv6 address has colons of its own, so the port is looked for only after the closing
  // bracket.
  if (!authority.empty() && authority.front() == '[') { // [::1]:port
    size_t close = authority.find(']');
    if (close == std::string::npos)
      return std::nullopt;
    e.host = authority.substr(1, close - 1);
    authority = authority.substr(close + 1);
  } else {
    size_t colon = authority.find(':');
    e.host = authority.substr(0, colon);
    authority = colon == std::string::npos ? "" : authority.substr(colon);
  }
  // What remains is empty, which keeps the default port 80, or must be a colon and a port.
  if (!authority.empty()) {
    if (authority.front() != ':')
      return std::nullopt;
    auto digits = authority.substr(1);
    auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), e.port);
    // The end check refuses "80x", and an empty number fails in from_chars.
    if (ec != std::errc() || end != digits.data() + digits.size() || e.port <= 0 || e.port > 65535)
      return std::nullopt;
  }
  if (!HttpAddress::isLoopbackHost(e.host))
    return std::nullopt;
  // A base URL with or without "/v1" leads to the same "/v1/chat/completions".
  bool endsInV1 = prefix.size() >= 3 && prefix.compare(prefix.size() - 3, 3, "/v1") == 0;
  e.path = prefix + (endsInV1 ? "" : "/v1") + "/chat/completions";
  return e;
}

OpenAICompatibleModel::OpenAICompatibleModel(const std::string& baseUrl, std::string model,
                                             int timeoutSeconds)
    : model_(std::move(model)), timeoutSeconds_(timeoutSeconds) {
  auto e = endpointFor(baseUrl);
  if (!e)
    throw std::invalid_argument("the language model must be an http:// address on loopback");
  endpoint_ = *e;
}

std::optional<std::string> OpenAICompatibleModel::complete(const std::string& instructions,
                                                           const std::string& input,
                                                           bool wantJson) {
  nlohmann::json request = {
      {"model", model_},
      {"temperature", 0.2},
      {"messages",
       {{{"role", "system"}, {"content", instructions}}, {{"role", "user"}, {"content", input}}}}};
  if (wantJson)
    request["response_format"] = {{"type", "json_object"}};
  httplib::Client client(endpoint_.host, endpoint_.port);
  client.set_connection_timeout(5);
  client.set_read_timeout(timeoutSeconds_);
  client.set_write_timeout(timeoutSeconds_);
  httplib::Request call;
  call.method = "POST";
  call.path = endpoint_.path;
  call.body = request.dump();
  call.set_header("Content-Type", "application/json");
  std::string answer;
  bool tooLarge = false;
  // The answer never grows past the limit, so the subtraction cannot wrap around. Returning false
  // aborts the transfer.
  call.content_receiver = [&](const char* data, size_t size, uint64_t, uint64_t) {
    if (size > maxAnswerBytes - answer.size()) {
      tooLarge = true;
      return false;
    }
    answer.append(data, size);
    return true;
  };
  // The whole call has one deadline: a server that trickles its answer is cut off there.
  std::mutex mutex;
  std::condition_variable finished;
  bool done = false;
  std::thread watchdog([&] {
    std::unique_lock lock(mutex);
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(timeoutSeconds_);
    if (finished.wait_until(lock, deadline, [&] { return done; }))
      return;
    // Until the call notices: a stop before its socket exists does nothing.
    while (!finished.wait_for(lock, std::chrono::milliseconds(100), [&] { return done; }))
      client.stop();
  });
  auto res = client.send(call);
  {
    // Setting the flag under the mutex keeps the watchdog from missing the wake-up between its
    // test and its wait.
    std::lock_guard lock(mutex);
    done = true;
  }
  finished.notify_all();
  watchdog.join();
  // Tested before the result, because the aborted transfer would otherwise be logged as
  // unreachable.
  if (tooLarge) {
    Log::line("Model", "answer over " + std::to_string(maxAnswerBytes / (1024 * 1024)) + " MB");
    return std::nullopt;
  }
  if (!res || res->status != 200) {
    Log::line("Model", res ? "status " + std::to_string(res->status) : "unreachable or too slow");
    return std::nullopt;
  }
  auto content = ModelAnswers::chatContent(answer);
  if (!content)
    Log::line("Model", "reply without a message");
  return content;
}

} // namespace orv
