/*
 * Gives each accepted connection a Tarnwick of its own, owned jointly by the session's two
 * callbacks, so the object lives as long as either of them is held.
 */
#include "services/tarnwick/ListenerDelegate.h"

#include "services/tarnwick/Tarnwick.h"

#include <memory>

namespace orv {

IpcPeerCheck ListenerDelegate::admittedPeers() {
  if (IpcPeerCheck::installFolder().empty())
    return IpcPeerCheck({});
  return IpcPeerCheck::besideSelf({"orvindle"});
}

std::optional<IpcListener::Session> ListenerDelegate::shouldAcceptNewConnection(const IpcPeer&) {
  // Made per connection, so cancelling at one connection's end leaves the others' work alone.
  auto tarnwick = std::make_shared<Tarnwick>();
  return IpcListener::Session{[tarnwick](const std::string& method, const nlohmann::json& args,
                                         IpcListener::Respond respond) {
                                TarnwickProtocol::serve(*tarnwick, method, args, respond);
                              },
                              [tarnwick] { tarnwick->cancelPreparation(); }};
}

} // namespace orv
