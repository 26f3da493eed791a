#include "app/meetings/detection/GoogleMeetDetectionClient.h"

#include "app/meetings/detection/AmbrelleConnection.h"
#include "base/TextPieces.h"
#include "base/WorkerPool.h"
#include "common/AmbrelleProtocol.h"

#ifndef ORV_BUNDLE_ID
#error "ORV_BUNDLE_ID must be defined by the build"
#endif

namespace orv {

namespace {

using json = nlohmann::json;
using Observation = GoogleAmbrelleBase::Observation;
using Session = GoogleAmbrelleBase::Session;

// The observation message's raw answer; `timedOut` when none came.
struct ObserveResponse {
  std::int64_t status = 0;
  std::string id;
  std::string code;
  bool trusted = false;
  bool timedOut = true;
};

std::optional<std::string> replyText(const json& reply, const char* key) {
  if (!reply.is_object() || !reply.contains(key) || !reply[key].is_string())
    return std::nullopt;
  return reply[key].get<std::string>();
}

std::optional<std::int64_t> replyInteger(const json& reply, const char* key) {
  if (!reply.is_object() || !reply.contains(key) || !reply[key].is_number_integer())
    return std::nullopt;
  return reply[key].get<std::int64_t>();
}

std::optional<bool> replyBool(const json& reply, const char* key) {
  if (!reply.is_object() || !reply.contains(key) || !reply[key].is_boolean())
    return std::nullopt;
  return reply[key].get<bool>();
}

// A reply without the observation's fields counts as no answer.
ObserveResponse observeResponse(const json& reply) {
  auto status = replyInteger(reply, "status");
  auto id = replyText(reply, "id");
  auto code = replyText(reply, "code");
  auto trusted = replyBool(reply, "trusted");
  if (!status || !id || !code || !trusted)
    return {};
  return {*status, *id, *code, *trusted, false};
}

GoogleMeetDetectionClient::Reading readingOf(const ObserveResponse& response,
                                             const std::optional<Session>& tracking) {
  using Status = AmbrelleProtocol::Status;
  if (response.timedOut)
    return {Observation::unknown(), true, true};
  if (!response.trusted)
    return {Observation::unknown(), false, false};
  Session session{response.id, response.code};
  bool valid = !response.id.empty() && GoogleAmbrelleBase::parseSessionCode(response.code);
  switch (Status(response.status)) {
  case Status::active:
    return {valid ? Observation::active(session) : Observation::unknown(), true, false};
  case Status::seen:
    return {valid ? Observation::seen(session) : Observation::unknown(), true, false};
  case Status::lobby:
    return {valid ? Observation::lobby(session) : Observation::unknown(), true, false};
  case Status::ended:
    if (tracking && response.id == tracking->id)
      return {Observation::ended(response.id), true, false};
    break;
  default:
    break;
  }
  return {Observation::unknown(), true, false};
}

FocusedFieldReader::Snapshot snapshotOf(const json& reply) {
  FocusedFieldReader::Snapshot snapshot;
  auto status = replyInteger(reply, "status").value_or(0);
  snapshot.status = status == 1   ? FocusedFieldReader::Status::read
                    : status == 2 ? FocusedFieldReader::Status::secure
                                  : FocusedFieldReader::Status::unreadable;
  snapshot.value = replyText(reply, "value").value_or("");
  snapshot.selectionLocation = replyInteger(reply, "selectionLocation").value_or(0);
  snapshot.selectionLength = replyInteger(reply, "selectionLength").value_or(0);
  return snapshot;
}

std::vector<std::string> wordsOf(const json& reply) {
  std::string text = replyText(reply, "words").value_or("");
  std::vector<std::string> words;
  for (auto word : TextPieces::nonEmpty(text, '\n'))
    if (words.size() < GoogleMeetDetectionClient::mostCodingWords)
      words.emplace_back(word);
  return words;
}

} // namespace

// What the connection's invalidation handler may touch: it holds this weakly, so a client that
// is gone is never called back.
struct GoogleMeetDetectionClient::Shared {
  std::shared_ptr<AmbrelleConnection> connection;
};

template <class T> struct GoogleMeetDetectionClient::Call {
  std::string method;
  json args;
  double timeout = 0;
  T fallback;
  std::function<T(const json&)> convert;
  bool failsAtOnce = false; // the message failing answers at once, not at the time-out
};

GoogleMeetDetectionClient::Configuration GoogleMeetDetectionClient::defaultConfiguration() {
  return {std::string(ORV_BUNDLE_ID) + AmbrelleProtocol::serviceSuffix,
          IpcPeerCheck::installFolder() / "ambrelle", IpcPeerCheck::besideSelf({"ambrelle"})};
}

GoogleMeetDetectionClient::GoogleMeetDetectionClient(Configuration configuration, Executor& timers,
                                                     Executor& main)
    : configuration_(std::move(configuration)), timers_(timers), main_(main),
      shared_(std::make_shared<Shared>()) {}

GoogleMeetDetectionClient::GoogleMeetDetectionClient(Executor& main)
    : GoogleMeetDetectionClient(defaultConfiguration(), WorkerPool::shared(), main) {}

GoogleMeetDetectionClient::~GoogleMeetDetectionClient() {
  if (shared_->connection)
    shared_->connection->close();
}

std::shared_ptr<AmbrelleConnection> GoogleMeetDetectionClient::connection() {
  auto& current = shared_->connection;
  if (current && !current->isClosed())
    return current;
  std::weak_ptr<Shared> weakShared = shared_;
  auto made = std::make_shared<std::weak_ptr<AmbrelleConnection>>();
  Executor* main = &main_;
  current = AmbrelleConnection::open(
      {configuration_.serviceName, configuration_.executable, configuration_.peers},
      [weakShared, made, main] {
        main->post([weakShared, made] {
          auto shared = weakShared.lock();
          // Only the very connection that closed is dropped; a newer one stays.
          if (shared && shared->connection && !made->owner_before(shared->connection) &&
              !shared->connection.owner_before(*made))
            shared->connection.reset();
        });
      });
  *made = current;
  return current;
}

template <class T> void GoogleMeetDetectionClient::send(Call<T> call, Reply<T> done) {
  Executor* main = &main_;
  auto latch = MeetReply<T>::make([main, done = std::move(done)](Outcome<T> outcome) {
    main->post([done, value = outcome.value()] { done(value); });
  });
  latch->resolveAfter(timers_, seconds(call.timeout), Outcome<T>::success(call.fallback));
  AmbrelleConnection::FailureHandler failed;
  if (call.failsAtOnce)
    failed = [latch, fallback = call.fallback] { latch->resolve(Outcome<T>::success(fallback)); };
  connection()->send({call.method, std::move(call.args),
                      [latch, convert = std::move(call.convert)](const json& reply) {
                        latch->resolve(Outcome<T>::success(convert(reply)));
                      },
                      std::move(failed), [latch] { return !latch->isResolved(); }});
}

void GoogleMeetDetectionClient::read(std::optional<Session> tracking, Reply<Reading> done) {
  json args = json::object();
  if (tracking)
    args = {{"trackedID", tracking->id}, {"trackedCode", tracking->code}};
  Reading fallback = readingOf(ObserveResponse{}, tracking);
  send<Reading>(
      {AmbrelleProtocol::observe, std::move(args), observeTimeout, fallback,
       [tracking](const json& reply) { return readingOf(observeResponse(reply), tracking); }, true},
      std::move(done));
}

void GoogleMeetDetectionClient::readUntracked(Reply<bool> done) {
  send<bool>({AmbrelleProtocol::observe, json::object(), observeTimeout, false,
              [](const json& reply) {
                auto response = observeResponse(reply);
                return !response.timedOut && response.trusted;
              },
              true},
             std::move(done));
}

void GoogleMeetDetectionClient::browserHost(std::int32_t pid, HostReply done) {
  send<std::optional<std::string>>({AmbrelleProtocol::browserHost,
                                    {{"pid", pid}},
                                    readerTimeout,
                                    std::nullopt,
                                    [](const json& reply) -> std::optional<std::string> {
                                      auto host = replyText(reply, "host");
                                      if (!host || host->empty())
                                        return std::nullopt;
                                      return host;
                                    }},
                                   std::move(done));
}

void GoogleMeetDetectionClient::focusedField(std::int32_t pid,
                                             Reply<FocusedFieldReader::Snapshot> done) {
  send<FocusedFieldReader::Snapshot>({AmbrelleProtocol::focusedField,
                                      {{"pid", pid}},
                                      readerTimeout,
                                      FocusedFieldReader::Snapshot::unreadable(),
                                      snapshotOf},
                                     std::move(done));
}

void GoogleMeetDetectionClient::codingWords(std::int32_t pid, WordsReply done) {
  send<std::vector<std::string>>(
      {AmbrelleProtocol::codingWords, {{"pid", pid}}, readerTimeout, {}, wordsOf}, std::move(done));
}

void GoogleMeetDetectionClient::requestPermission(Reply<bool> done) {
  send<bool>({AmbrelleProtocol::requestAccessibility, json::object(), permissionTimeout, false,
              [](const json& reply) { return replyBool(reply, "trusted").value_or(false); }},
             std::move(done));
}

} // namespace orv
