/*
 * Registers the routes for a user's own settings. The handlers take the account from call.user,
 * relying on RouteAccess::signedIn for it, and not from the request. Those with a body decode it
 * first and return a decoding error unchanged, so the store is reached only with a decoded body.
 * They hold the store by reference, so it must outlive the router's use of them.
 */
#include "server/UserEndpoints.h"

#include "app/backend/DictionaryRequest.h"
#include "app/backend/DictionaryResponse.h"
#include "app/backend/MessageResponse.h"
#include "app/backend/NotifPrefs.h"
#include "app/backend/ProfileImageResponse.h"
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
    // Exactly 1000 words pass and 1001 are refused, before anything is written.
    if (words.size() > maxDictionaryWords)
      return ApiReply::error(400, "Too many words: at most " + std::to_string(maxDictionaryWords) +
                                      " are kept");
    // The limit counts bytes, not characters: 100 two-byte letters fit, 101 do not.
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
    // Stores the decoded record written out again as JSON, not the request's own text.
    store.setNotificationPrefs(call.user->id, toJson(std::get<NotifPrefs>(body)).dump());
    return replyWith(200, MessageResponse{"Notification preferences saved"});
  });
}

} // namespace orv
