#pragma once

#include "platform/ipc/IpcListener.h"

#include <nlohmann/json.hpp>

#include <cstddef>
#include <functional>
#include <optional>
#include <string>

namespace orv {

// The five calls of the agent launcher. On the socket each is a method with its arguments; data
// travels as Base64 text and its limits count the decoded bytes:
//   "prepareProjects"   {"configuration", "request"}            -> {"data"} and/or {"message"}
//   "cancelPreparation" {}                                      -> no reply
//   "locate"            {"provider", "configuration"}           -> {"path"} or {}
//   "launch"            {"provider", "configuration", "request"} -> {"path"} and/or {"message"}
//   "meetingCall"       {"operation", "payload"}                -> {"data"} and/or {"message"}
// Every call that has a reply gets exactly one.
class TarnwickProtocol {
public:
  // Configurations must be smaller than this many bytes.
  static constexpr size_t configurationLimit = 64000;
  // Requests and meeting payloads must be smaller than this many bytes.
  static constexpr size_t requestLimit = 8000000;

  static constexpr const char* prepareTooLargeText = "This meeting is too large to prepare.";
  static constexpr const char* launchTooLargeText =
      "This handoff is too large. Use a shorter note.";
  static constexpr const char* unknownMeetingRequestText = "Unknown meeting request.";

  // Data or a text; a reply carries one of them (a success no text).
  struct DataReply {
    std::optional<std::string> data;
    std::optional<std::string> message;
  };
  using DataCompletion = std::function<void(DataReply)>;
  using PathCompletion = std::function<void(std::optional<std::string> path)>;
  struct LaunchReply {
    std::optional<std::string> path;
    std::optional<std::string> message;
  };
  using LaunchCompletion = std::function<void(LaunchReply)>;

  virtual ~TarnwickProtocol() = default;
  virtual void prepareProjects(const std::string& configuration, const std::string& request,
                               DataCompletion reply) = 0;
  virtual void cancelPreparation() = 0;
  virtual void locate(const std::string& provider, const std::string& configuration,
                      PathCompletion reply) = 0;
  virtual void launch(const std::string& provider, const std::string& configuration,
                      const std::string& request, LaunchCompletion reply) = 0;
  virtual void meetingCall(const std::string& operation, const std::string& payload,
                           DataCompletion reply) = 0;

  // Turns one call from the socket into a method call and its reply into a frame. Arguments
  // that are missing or not Base64 read as data that cannot be decoded.
  static void serve(TarnwickProtocol& service, const std::string& method,
                    const nlohmann::json& args, const IpcListener::Respond& respond);
};

} // namespace orv
