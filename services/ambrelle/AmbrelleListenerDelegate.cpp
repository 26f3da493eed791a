#include "services/ambrelle/AmbrelleListenerDelegate.h"

#include "services/ambrelle/AmbrelleService.h"

namespace orv {

IpcPeerCheck AmbrelleListenerDelegate::admittedPeers() {
  if (IpcPeerCheck::installFolder().empty())
    return IpcPeerCheck({});
  return IpcPeerCheck::besideSelf({"orvindle"});
}

std::optional<IpcListener::Session>
AmbrelleListenerDelegate::shouldAcceptNewConnection(const IpcPeer&) {
  auto service = AmbrelleService::make(accessibility_, workspace_, main_);
  return IpcListener::Session{
      [service](const std::string& method, const nlohmann::json& args,
                IpcListener::Respond respond) { service->serve(method, args, std::move(respond)); },
      {}};
}

} // namespace orv
