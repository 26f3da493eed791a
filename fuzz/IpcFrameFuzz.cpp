// Feeds arbitrary bytes to a service socket as an admitted peer would send them: framed reads
// through the strict JSON layer, then the agent launcher's dispatch of each call (methods,
// Base64 arguments, size limits) to a service that answers at once. None may crash, hang or
// touch memory it does not own, and every call gets at most one reply.
#include "platform/ipc/IpcFrame.h"
#include "services/tarnwick/TarnwickProtocol.h"

#include <sys/socket.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>

using namespace orv;

namespace {

class AnsweringService final : public TarnwickProtocol {
public:
  void prepareProjects(const std::string&, const std::string&, DataCompletion reply) override {
    reply({std::string("{}"), std::nullopt});
  }
  void cancelPreparation() override {}
  void locate(const std::string&, const std::string&, PathCompletion reply) override {
    reply(std::nullopt);
  }
  void launch(const std::string&, const std::string&, const std::string&,
              LaunchCompletion reply) override {
    reply({std::nullopt, std::string("no")});
  }
  void meetingCall(const std::string&, const std::string&, DataCompletion reply) override {
    reply({std::nullopt, std::string("no")});
  }
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  int pair[2];
  if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, pair) != 0)
    return 0;
  // The whole input fits the socket's buffer (-max_len stays below it); the writing end closes
  // so a short frame reads as the end of the stream.
  [[maybe_unused]] ssize_t sent = ::send(pair[0], data, size, MSG_NOSIGNAL);
  ::close(pair[0]);
  AnsweringService service;
  for (;;) {
    auto read = IpcFrame::read(pair[1]);
    if (read.status != IpcFrame::Status::frame)
      break;
    const auto& frame = read.body;
    if (!frame.is_object())
      continue;
    auto method = frame.find("method");
    auto args = frame.find("args");
    if (method == frame.end() || !method->is_string())
      continue;
    static const nlohmann::json none;
    int replies = 0;
    TarnwickProtocol::serve(service, method->get<std::string>(), args == frame.end() ? none : *args,
                            [&](const nlohmann::json&) { ++replies; });
    if (replies > 1)
      std::abort(); // one call, one reply
  }
  ::close(pair[1]);
  return 0;
}
