// A scripted service for tests: it listens on the socket of the service named by
// ORV_IPC_TEST_SERVICE (default "com.orvindle.test.Peer") and answers each "meetingCall" as its
// operation says ("repos.catalogue" answers ORV_IPC_TEST_CATALOGUE when set). It quits after a few
// idle seconds. With ORV_IPC_TEST_AMBRELLE (a JSON object from method name to its script) it
// stands in for the detector service instead: a method is answered with its "reply" (or the
// next of its "replies") after "delayMs", never ("silent"), or by quitting ("crash"); a reply
// {"host": "connection"} names this process and the connection it came on ("connection-PID-2").
// With --call SOCKET it is a bare client instead: it sends one call and exits 0 on a reply, 3 when
// the connection is closed.
#include "base/Crypto.h"
#include "base/UniqueFd.h"
#include "platform/ipc/IpcError.h"
#include "platform/ipc/IpcFrame.h"
#include "platform/ipc/IpcListener.h"

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <map>
#include <memory>
#include <mutex>
#include <thread>

using namespace orv;
using namespace std::chrono;

namespace {

std::atomic<int64_t> lastActivity{0};

int64_t nowMs() {
  return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

void answer(const std::string& method, const nlohmann::json& args, IpcListener::Respond respond) {
  lastActivity = nowMs();
  std::string operation = args.value("operation", "");
  std::string payload = args.value("payload", "");
  auto bytes = Crypto::fromBase64(payload).value_or("");
  std::string data = Crypto::base64(operation + ":" + bytes);
  const char* catalogue = std::getenv("ORV_IPC_TEST_CATALOGUE");
  if (operation == "repos.catalogue" && catalogue)
    respond({{"data", Crypto::base64(catalogue)}});
  else if (operation.rfind("job.", 0) == 0) {
    // A job record named after the request's job (or "job-1"), running.
    auto request = nlohmann::json::parse(bytes, nullptr, false);
    std::string id = request.is_object() ? request.value("jobID", "job-1") : "job-1";
    nlohmann::json job = {{"id", id},
                          {"cardID", "card-1"},
                          {"repoPath", "/r"},
                          {"status", operation == "job.cancel" ? "cancelled" : "running"},
                          {"progress", nlohmann::json::array()},
                          {"blockers", nlohmann::json::array()}};
    respond({{"data", Crypto::base64(job.dump())}});
  } else if (operation == "data")
    respond({{"data", data}});
  else if (operation == "dataAndMessage")
    respond({{"data", data}, {"message", "ignored"}});
  else if (operation == "message")
    respond({{"message", "Unknown meeting request."}});
  else if (operation == "neither")
    respond(nlohmann::json::object());
  else if (operation == "close")
    std::_Exit(0); // every connection closes with the process
  else if (operation == "late")
    std::thread([respond, data, delay = std::atoi(bytes.c_str())] {
      std::this_thread::sleep_for(milliseconds(delay));
      respond({{"data", data}});
    }).detach();
  else
    respond({{"data", data}});
}

void answerAmbrelle(const nlohmann::json& script, int connection, const std::string& method,
                    IpcListener::Respond respond) {
  lastActivity = nowMs();
  nlohmann::json step = script.value(method, nlohmann::json::object());
  if (step.value("crash", false))
    std::_Exit(0);
  if (step.value("silent", false))
    return;
  static std::mutex callsMutex;
  static std::map<std::string, size_t> calls;
  nlohmann::json reply = step.value("reply", nlohmann::json::object());
  if (step.contains("replies") && step["replies"].is_array() && !step["replies"].empty()) {
    const auto& replies = step["replies"];
    std::lock_guard lock(callsMutex);
    reply = replies[std::min(calls[method]++, replies.size() - 1)];
  }
  if (reply.value("host", "") == "connection")
    reply["host"] = "connection-" + std::to_string(::getpid()) + "-" + std::to_string(connection);
  int delay = step.value("delayMs", 0);
  std::thread([respond, reply, delay] {
    std::this_thread::sleep_for(milliseconds(delay));
    respond(reply);
  }).detach();
}

std::unique_ptr<IpcListener> ambrelleListener(const std::string& name, const char* scriptText) {
  auto script = std::make_shared<nlohmann::json>(nlohmann::json::parse(scriptText));
  auto connections = std::make_shared<std::atomic<int>>(0);
  return std::make_unique<IpcListener>(
      name, IpcPeerCheck::besideSelf({"orvindle"}),
      [script, connections](const IpcPeer&) -> std::optional<IpcListener::Session> {
        int number = ++*connections;
        return IpcListener::Session{[script, number](const std::string& method,
                                                     const nlohmann::json&,
                                                     IpcListener::Respond respond) {
                                      answerAmbrelle(*script, number, method, std::move(respond));
                                    },
                                    {}};
      });
}

int bareCall(const char* path) {
  UniqueFd fd(::socket(AF_UNIX, SOCK_STREAM, 0));
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  std::strncpy(address.sun_path, path, sizeof address.sun_path - 1);
  if (::connect(fd.get(), reinterpret_cast<sockaddr*>(&address), sizeof address) != 0)
    return 2;
  IpcFrame::write(
      fd.get(),
      {{"call", 1}, {"method", "meetingCall"}, {"args", {{"operation", "data"}, {"payload", ""}}}});
  return IpcFrame::read(fd.get()).status == IpcFrame::Status::frame ? 0 : 3;
}

} // namespace

int main(int argc, char** argv) {
  if (argc == 3 && std::string(argv[1]) == "--call")
    return bareCall(argv[2]);
  const char* name = std::getenv("ORV_IPC_TEST_SERVICE");
  try {
    std::string service = name ? name : "com.orvindle.test.Peer";
    const char* ambrelle = std::getenv("ORV_IPC_TEST_AMBRELLE");
    auto listener = ambrelle ? ambrelleListener(service, ambrelle)
                             : std::make_unique<IpcListener>(
                                   service, IpcPeerCheck::besideSelf({"orvindle"}), answer);
    lastActivity = nowMs();
    while (listener->openConnections() > 0 || nowMs() - lastActivity < 4000)
      std::this_thread::sleep_for(milliseconds(50));
  } catch (const IpcError& e) {
    std::cerr << e.description() << "\n";
    return 1;
  }
  return 0;
}
