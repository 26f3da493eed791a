/*
 * Runs a scriptable HTTP server on a loopback port, with its own listening thread. Each request is
 * copied into a shared list, the current script is asked for a reply, and that reply is sent at
 * once, held back, or sent under a length that need not match its body. One mutex guards the list,
 * the script and the release flag; one condition variable wakes both the tests waiting for
 * requests and the replies that stall.
 */
#include "platform/http/testing/RecordingServer.h"

#include <httplib.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cstdlib>
#include <deque>
#include <filesystem>
#include <unistd.h>

namespace orv::test {

RecordingServer::RecordingServer() : server_(std::make_unique<httplib::Server>()) {
  start();
}

RecordingServer::RecordingServer(const std::string& certFile, const std::string& keyFile)
    : server_(std::make_unique<httplib::SSLServer>(certFile.c_str(), keyFile.c_str())) {
  start();
}

void RecordingServer::start() {
  server_->set_keep_alive_max_count(1000);
  server_->set_keep_alive_timeout(30);
  auto handler = [this](const httplib::Request& req, httplib::Response& res) {
    Recorded r;
    r.method = req.method;
    r.target = req.target;
    for (const auto& [name, value] : req.headers) {
      std::string lower = name;
      std::transform(lower.begin(), lower.end(), lower.begin(),
                     [](unsigned char c) { return char(std::tolower(c)); });
      r.headers[lower] = value;
    }
    r.body = req.body;
    r.remotePort = req.remote_port;
    Script s;
    {
      // The script is copied out and called after the lock is released, so it may itself call
      // requests() or count(), which take the same mutex.
      std::lock_guard lock(mutex_);
      requests_.push_back(r);
      s = script_;
    }
    changed_.notify_all();
    Reply reply = s ? s(r) : Reply{};
    if (reply.stall) {
      std::unique_lock lock(mutex_);
      // released_ is never set back, so a stalling reply that comes after release() goes out at
      // once; without a release the hold ends after 30 seconds.
      changed_.wait_for(lock, std::chrono::seconds(30), [this] { return released_; });
    }
    res.status = reply.status;
    for (const auto& [name, value] : reply.headers)
      res.set_header(name, value);
    if (!reply.announcedLength)
      return res.set_content(reply.body, reply.contentType.c_str());
    auto body = std::make_shared<std::string>(std::move(reply.body));
    res.set_content_provider(
        *reply.announcedLength, reply.contentType.c_str(),
        [body](size_t offset, size_t length, httplib::DataSink& sink) {
          // With body "abc" announced as 10 bytes, the first call writes 3 and the next, at offset
          // 3, returns false. A 10-byte body announced as 4 sends its first 4 bytes.
          if (offset >= body->size())
            return false; // closes the connection short of the announced length
          sink.write(body->data() + offset, std::min(length, body->size() - offset));
          return true;
        });
  };
  // Route handlers (not a pre-routing hook) so that the body has been read when they run.
  server_->Get(".*", handler);
  server_->Post(".*", handler);
  server_->Put(".*", handler);
  server_->Delete(".*", handler);
  server_->Patch(".*", handler);
  // Binding comes before the thread starts, so port_ is known to base() once the constructor
  // returns; the loop below then waits until the server is running.
  port_ = server_->bind_to_any_port("127.0.0.1");
  thread_ = std::thread([this] { server_->listen_after_bind(); });
  while (!server_->is_running())
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

RecordingServer::~RecordingServer() {
  // A stalled handler would otherwise hold up the shutdown, and join() could wait up to 30 seconds
  // for it.
  release();
  server_->stop();
  if (thread_.joinable())
    thread_.join();
}

void RecordingServer::script(Script s) {
  std::lock_guard lock(mutex_);
  script_ = std::move(s);
}

void RecordingServer::replyAlways(Reply r) {
  script([r](const Recorded&) { return r; });
}

void RecordingServer::replyInTurn(std::vector<Reply> replies) {
  // Shared pointers, because the script is copied for each request: a queue held by value would
  // start anew in every copy and give the first reply for ever. The queue has its own mutex since
  // scripts run outside mutex_.
  auto queue = std::make_shared<std::deque<Reply>>(replies.begin(), replies.end());
  auto guard = std::make_shared<std::mutex>();
  script([queue, guard](const Recorded&) {
    std::lock_guard lock(*guard);
    if (queue->empty())
      return Reply{};
    Reply next = queue->front();
    queue->pop_front();
    return next;
  });
}

RecordingServer::Reply RecordingServer::chatCompletion(const std::string& content) {
  // The extra pair of braces makes `choices` an array holding one object.
  nlohmann::json body = {{"object", "chat.completion"},
                         {"choices",
                          {{{"index", 0},
                            {"message", {{"role", "assistant"}, {"content", content}}},
                            {"finish_reason", "stop"}}}}};
  return {200, body.dump()};
}

RecordingServer::Reply RecordingServer::modelList(const std::vector<std::string>& ids) {
  nlohmann::json data = nlohmann::json::array();
  for (const auto& id : ids)
    data.push_back({{"id", id}, {"object", "model"}, {"owned_by", "local"}});
  return {200, nlohmann::json{{"object", "list"}, {"data", data}}.dump()};
}

void RecordingServer::release() {
  {
    std::lock_guard lock(mutex_);
    released_ = true;
  }
  changed_.notify_all();
}

std::string RecordingServer::base(const std::string& scheme) const {
  return scheme + "://127.0.0.1:" + std::to_string(port_) + "/functions/v1/orvindle-api";
}

std::vector<RecordingServer::Recorded> RecordingServer::requests() const {
  std::lock_guard lock(mutex_);
  return requests_;
}

size_t RecordingServer::count() const {
  std::lock_guard lock(mutex_);
  return requests_.size();
}

bool RecordingServer::waitFor(size_t n, double seconds) const {
  std::unique_lock lock(mutex_);
  return changed_.wait_for(lock, std::chrono::duration<double>(seconds),
                           [&] { return requests_.size() >= n; });
}

std::optional<TestCertificate> TestCertificate::make(std::string* why) {
  namespace fs = std::filesystem;
  TestCertificate c;
  c.folder = (fs::temp_directory_path() / ("orv-tls-" + std::to_string(::getpid()))).string();
  fs::create_directories(c.folder);
  c.certFile = c.folder + "/cert.pem";
  c.keyFile = c.folder + "/key.pem";
  // Clients connect by IP address, so the address must be in subjectAltName; -nodes leaves the key
  // without a passphrase, so the server can load it unattended.
  std::string cmd = "openssl req -x509 -newkey rsa:2048 -nodes -days 1 -subj /CN=127.0.0.1"
                    " -addext subjectAltName=IP:127.0.0.1 -keyout '" +
                    c.keyFile + "' -out '" + c.certFile + "' >/dev/null 2>&1";
  if (std::system(cmd.c_str()) != 0) {
    if (why)
      *why = "openssl could not make a certificate";
    return std::nullopt;
  }
  return c;
}

} // namespace orv::test
