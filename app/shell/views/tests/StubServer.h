/*
 * Answers GET requests from a thread of its own with scripted replies and logs each for the test
 * to read. The port is bound before that thread starts, so the address is valid as soon as the
 * constructor returns. The handler and the log's readers run on different threads and share the
 * two lists under one mutex.
 */
#pragma once

#include <httplib.h>

#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace orv::testing {

// A scripted backend on 127.0.0.1 under the usual base path: "me" answers what the case says;
// it records every path with the request's Authorization header.
class StubServer {
public:
  static constexpr const char* apiBase = "/functions/v1/orvindle-api";

  StubServer() {
    server_.Get(".*", [this](const httplib::Request& req, httplib::Response& res) {
      {
        // One lock over both additions keeps the lists in step: the same index in each means the
        // same request.
        std::lock_guard lock(mutex_);
        paths_.push_back(req.path);
        authorizations_.push_back(req.get_header_value("Authorization"));
      }
      if (req.path == std::string(apiBase) + "/api/auth/me") {
        res.status = meStatus;
        if (!meBody.empty())
          res.set_content(meBody, "application/json");
      } else if (req.path == std::string(apiBase) + "/api/user/profile-image") {
        res.set_content(R"({"hasProfileImage": false})", "application/json");
      } else {
        res.status = 404;
      }
    });
    port_ = server_.bind_to_any_port("127.0.0.1");
    thread_ = std::thread([this] { server_.listen_after_bind(); });
  }
  ~StubServer() {
    // Makes the blocking listen return; the join would otherwise never end.
    server_.stop();
    thread_.join();
  }
  int port() const { return port_; }
  std::string baseUrl() const { return "http://127.0.0.1:" + std::to_string(port_) + apiBase; }
  std::vector<std::string> paths() {
    std::lock_guard lock(mutex_);
    return paths_;
  }
  std::vector<std::string> authorizations() {
    std::lock_guard lock(mutex_);
    return authorizations_;
  }
  int meStatus = 200;
  std::string meBody;

private:
  httplib::Server server_;
  int port_ = 0;
  std::thread thread_;
  std::mutex mutex_;
  std::vector<std::string> paths_;
  std::vector<std::string> authorizations_;
};

} // namespace orv::testing
