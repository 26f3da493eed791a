#pragma once

// A client of the real detector service in the tests, which starts the service on demand from
// the build folder as the application starts it from its own.
#include "common/AmbrelleProtocol.h"
#include "platform/ipc/IpcClient.h"
#include "platform/ipc/IpcPeerCheck.h"

#include <nlohmann/json.hpp>

#include <chrono>
#include <future>
#include <memory>
#include <string>

namespace orv::test {

struct AmbrelleTestClient {
  static IpcClient::Service service() {
    return {std::string(ORV_BUNDLE_ID) + AmbrelleProtocol::serviceSuffix, ORV_AMBRELLE,
            IpcPeerCheck({ORV_AMBRELLE})};
  }
  // Connects, starting the service when none answers; none after 10 s.
  static std::shared_ptr<IpcClient> connect() {
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    auto connected = IpcClient::connect(
        service(), [&] { return std::chrono::steady_clock::now() > deadline; }, {});
    return connected.client;
  }
  // The reply to one call; "closed" or "no reply" (after 10 s) otherwise.
  static nlohmann::json call(IpcClient& client, const std::string& method,
                             nlohmann::json args = nlohmann::json::object()) {
    auto answer = std::make_shared<std::promise<nlohmann::json>>();
    if (!client.call(method, args,
                     [answer](const nlohmann::json& reply) { answer->set_value(reply); }))
      return "closed";
    auto future = answer->get_future();
    return future.wait_for(std::chrono::seconds(10)) == std::future_status::ready
               ? future.get()
               : nlohmann::json("no reply");
  }
};

} // namespace orv::test
