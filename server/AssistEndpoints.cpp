#include "server/AssistEndpoints.h"

#include "app/backend/EnhancementResponse.h"
#include "server/PendingRecords.h"
#include "server/RecordBodies.h"

namespace orv {
namespace {

std::string enhanceInstructions(const EnhanceRequest& req) {
  std::string out;
  if (req.cleanupOnly.value_or(false))
    out = "You tidy dictated text. Fix punctuation, capitalisation and obvious recognition "
          "errors, and remove filler words. Do not add, drop or reorder content, and do not "
          "change the meaning or the tone.";
  else
    out = "You rewrite dictated text as a finished " + req.pocketType +
          ". Keep every fact and the speaker's intent; add nothing that was not said.";
  if (req.writingStyle && !req.writingStyle->empty())
    out += "\nStyle for the destination: " + *req.writingStyle;
  if (req.userName && !req.userName->empty())
    out += "\nThe writer's name is " + *req.userName + ".";
  if (req.customDictionary && !req.customDictionary->empty())
    out += "\nKeep these terms spelt exactly as given: " + *req.customDictionary + ".";
  out += "\nAnswer with one JSON object: {\"enhanced_text\": the text, \"title\": a short "
         "title of at most eight words}.";
  return out;
}

EnhancementResponse enhance(const EnhanceRequest& req, LanguageModel* model) {
  EnhancementResponse unchanged{req.text, std::nullopt};
  if (!model || req.text.empty())
    return unchanged;
  if (req.customPrompt) {
    // The caller's own prompt asks for its own answer format; it is passed back as the text.
    auto answer = model->complete(*req.customPrompt, req.text, false);
    return answer ? EnhancementResponse{*answer, std::nullopt} : unchanged;
  }
  auto answer = model->complete(enhanceInstructions(req), req.text, true);
  if (!answer)
    return unchanged;
  auto decoded = decodeJson<EnhancementResponse>(std::string_view(*answer));
  return decoded ? *decoded.value : unchanged;
}

} // namespace

void AssistEndpoints::install(BackendApi& api, BackendStore& store, const Clock& clock,
                              LanguageModel* model) {
  auto& r = api.router();
  r.add("POST", "/api/enhance", RouteAccess::signedIn, [model](const RouteCall& call) {
    auto body = decodeBody<EnhanceRequest>(call.request);
    if (auto* error = std::get_if<ApiReply>(&body))
      return *error;
    return replyWith(200, enhance(std::get<EnhanceRequest>(body), model));
  });
}

} // namespace orv
