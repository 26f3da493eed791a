#pragma once

#include <condition_variable>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace httplib {
class Server;
}

namespace orv::test {

// A real HTTP (or HTTPS) server on 127.0.0.1 that records every request it receives and answers
// with whatever the test scripted. Replies can stall until released, to play a server that stops
// answering.
class RecordingServer {
public:
  struct Recorded {
    std::string method;
    std::string target;                         // path and query exactly as sent
    std::map<std::string, std::string> headers; // names lower-cased
    std::string body;
    int remotePort = 0;
    bool has(const std::string& header) const { return headers.count(header) != 0; }
    std::string header(const std::string& name) const {
      auto it = headers.find(name);
      return it == headers.end() ? std::string() : it->second;
    }
  };
  struct Reply {
    int status = 200;
    std::string body = "{}";
    std::string contentType = "application/json";
    bool stall = false; // hold the reply until release() or stop
    // Announces this Content-Length whatever the body holds: a shorter body ends with the
    // connection closed (a cut transfer), a longer one is cut at the announced length.
    std::optional<size_t> announcedLength;
    std::vector<std::pair<std::string, std::string>> headers; // sent as they are
  };
  using Script = std::function<Reply(const Recorded&)>;

  RecordingServer();                                                        // plain HTTP
  RecordingServer(const std::string& certFile, const std::string& keyFile); // HTTPS
  ~RecordingServer();

  void script(Script s);
  void replyAlways(Reply r);
  // Answers the requests to come with these replies in turn, then with Reply{}.
  void replyInTurn(std::vector<Reply> replies);

  // The replies of an OpenAI-compatible language model server: a chat completion whose answer
  // is `content`, and the listing of the models it serves.
  static Reply chatCompletion(const std::string& content);
  static Reply modelList(const std::vector<std::string>& ids);
  void release(); // lets stalled replies go

  int port() const { return port_; }
  std::string base(const std::string& scheme = "http") const;
  std::vector<Recorded> requests() const;
  size_t count() const;
  // Waits (real time, bounded) until `n` requests have arrived.
  bool waitFor(size_t n, double seconds = 5) const;

private:
  void start();

  std::unique_ptr<httplib::Server> server_;
  std::thread thread_;
  int port_ = 0;
  mutable std::mutex mutex_;
  mutable std::condition_variable changed_;
  std::vector<Recorded> requests_;
  Script script_;
  bool released_ = false;
};

// A self-signed certificate for 127.0.0.1 made with openssl in a fresh folder.
struct TestCertificate {
  std::string folder, certFile, keyFile;
  static std::optional<TestCertificate> make(std::string* why);
};

} // namespace orv::test
