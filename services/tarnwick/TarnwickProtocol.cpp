/*
 * Maps a method name with JSON arguments to a call on the service, and the service's answer to a
 * JSON frame. Data arguments are decoded from Base64 first, so the service measures its limits on
 * the real bytes. Each completion holds its own copy of `respond`, which lets the service answer
 * after `serve` has returned and from another thread.
 */
#include "services/tarnwick/TarnwickProtocol.h"

#include "base/Crypto.h"

namespace orv {

namespace {

// A missing argument and one that is not a string both read as empty text.
std::string textArgument(const nlohmann::json& args, const char* key) {
  if (!args.is_object())
    return {};
  auto it = args.find(key);
  return it != args.end() && it->is_string() ? it->get<std::string>() : std::string();
}

// Undecodable Base64 reads as bytes that are no JSON, so the record decode reports it.
std::string dataArgument(const nlohmann::json& args, const char* key) {
  return Crypto::fromBase64(textArgument(args, key)).value_or(std::string(1, '\0'));
}

// An absent part is left out rather than sent as null. Data goes as Base64 because a JSON string
// cannot carry arbitrary bytes.
nlohmann::json frameOf(const TarnwickProtocol::DataReply& reply) {
  nlohmann::json frame = nlohmann::json::object();
  if (reply.data)
    frame["data"] = Crypto::base64(*reply.data);
  if (reply.message)
    frame["message"] = *reply.message;
  return frame;
}

} // namespace

void TarnwickProtocol::serve(TarnwickProtocol& service, const std::string& method,
                             const nlohmann::json& args, const IpcListener::Respond& respond) {
  if (method == "prepareProjects") {
    service.prepareProjects(dataArgument(args, "configuration"), dataArgument(args, "request"),
                            [respond](DataReply reply) { respond(frameOf(reply)); });
  } else if (method == "cancelPreparation") {
    // `respond` stays unused here, since this call has no reply.
    service.cancelPreparation();
  } else if (method == "locate") {
    service.locate(textArgument(args, "provider"), dataArgument(args, "configuration"),
                   [respond](std::optional<std::string> path) {
                     // Without a path the frame stays an empty object, which still answers the
                     // call.
                     nlohmann::json frame = nlohmann::json::object();
                     if (path)
                       frame["path"] = *path;
                     respond(frame);
                   });
  } else if (method == "launch") {
    service.launch(textArgument(args, "provider"), dataArgument(args, "configuration"),
                   dataArgument(args, "request"), [respond](LaunchReply reply) {
                     nlohmann::json frame = nlohmann::json::object();
                     if (reply.path)
                       frame["path"] = *reply.path;
                     if (reply.message)
                       frame["message"] = *reply.message;
                     respond(frame);
                   });
  } else if (method == "meetingCall") {
    service.meetingCall(textArgument(args, "operation"), dataArgument(args, "payload"),
                        [respond](DataReply reply) { respond(frameOf(reply)); });
  } else {
    respond(nlohmann::json::object()); // no such call: an empty reply rather than none
  }
}

} // namespace orv
