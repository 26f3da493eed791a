#include "server/UserEndpoints.h"

#include "app/backend/MessageResponse.h"
#include "app/backend/ProfileImageResponse.h"
#include "server/PendingRecords.h"
#include "server/RecordBodies.h"

namespace orv {

void UserEndpoints::install(BackendApi& api, BackendStore& store) {
  auto& r = api.router();
  r.add("GET", "/api/user/profile-image", RouteAccess::signedIn, [&store](const RouteCall& call) {
    ProfileImageResponse reply;
    reply.data = store.profileImage(call.user->id);
    reply.hasProfileImage = reply.data.has_value();
    return replyWith(200, reply);
  });

  r.add("GET", "/api/user/dictionary", RouteAccess::signedIn, [&store](const RouteCall& call) {
    return replyWith(200, DictionaryResponse{store.dictionary(call.user->id)});
  });

  r.add("PUT", "/api/user/dictionary", RouteAccess::signedIn, [&store](const RouteCall& call) {
    auto body = decodeBody<DictionaryRequest>(call.request);
    if (auto* error = std::get_if<ApiReply>(&body))
      return *error;
    auto& words = std::get<DictionaryRequest>(body).words;
    if (words.size() > maxDictionaryWords)
      return ApiReply::error(400, "Too many words: at most " + std::to_string(maxDictionaryWords) +
                                      " are kept");
    for (const auto& w : words)
      if (w.size() > maxWordBytes)
        return ApiReply::error(400, "A word is too long");
    store.setDictionary(call.user->id, words);
    return replyWith(200, DictionaryResponse{words});
  });

  r.add("POST", "/api/notifications", RouteAccess::signedIn, [&store](const RouteCall& call) {
    auto body = decodeBody<NotifPrefs>(call.request);
    if (auto* error = std::get_if<ApiReply>(&body))
      return *error;
    store.setNotificationPrefs(call.user->id, toJson(std::get<NotifPrefs>(body)).dump());
    return replyWith(200, MessageResponse{"Notification preferences saved"});
  });

  for (const char* provider : {"google", "microsoft"}) {
    std::string name = std::string(provider) == "google" ? "Google" : "Microsoft";
    for (const char* step : {"token", "refresh"})
      r.add("POST", std::string("/api/integrations/") + provider + "/" + step,
            RouteAccess::signedIn, [name](const RouteCall& call) {
              if (!nlohmann::json::accept(call.request.body))
                return ApiReply::error(400, "Request body is not valid JSON");
              return ApiReply::error(400, "The " + name +
                                              " integration is not configured on this server");
            });
  }
}

} // namespace orv
