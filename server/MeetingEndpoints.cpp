/*
 * Registers four signed-in POST routes that pass a meeting request to a language model and return
 * its answer as a typed record. Each handler decodes the body, compares its session with the path,
 * sends the request to the model under fixed instructions and decodes the answer. The handlers
 * store nothing, so what the model knows of the meeting comes with the request. A missing model, a
 * failed call and an unreadable answer all end alike: the client gets status 200 with a fallback
 * record, not an error.
 */
#include "server/MeetingEndpoints.h"

#include "common/MeetingAnalyseRequest.h"
#include "common/MeetingAnalyseResponse.h"
#include "common/MeetingFinaliseRequest.h"
#include "common/MeetingFinaliseResponse.h"
#include "common/MeetingInsightsRequest.h"
#include "common/MeetingInsightsResponse.h"
#include "common/MeetingQuestionsRequest.h"
#include "common/MeetingQuestionsResponse.h"
#include "server/RecordBodies.h"

namespace orv {
namespace {

// The names here have to agree with what MeetingAnalyseResponse decodes, because an answer that
// fails to decode is dropped whole, not op by op.
const char* analyseInstructions =
    "You follow a live meeting and keep its topic list. You get the current topics, speakers "
    "and new transcript segments as JSON. Answer with one JSON object {\"baseRevision\": the "
    "request's baseRevision, \"ops\": [...]} where each op has \"type\" (\"assign_segments\", "
    "\"create_topic\", \"update_topic\", \"merge_topics\" or \"speaker_hint\") and only the "
    "fields it needs: topicID, segmentIDs, title, aliases, summary, projectHint, "
    "mergedTopicIDs, speakerID, name, evidenceSegmentID. Use only what the transcript says.";

const char* insightsInstructions =
    "You follow a live meeting and keep its decisions and actions. You get the topics, the "
    "current insights and new transcript segments as JSON. Answer with one JSON object "
    "{\"baseRevision\": the request's baseRevision, \"ops\": [...]} where each op is {\"type\": "
    "\"upsert\", \"insight\": {id, kind (\"action\" or \"decision\"), topicID, text, owner, due, "
    "status (\"proposed\", \"confirmed\", \"changed\" or \"withdrawn\"), evidenceSegmentIDs, "
    "evidence (the segments), userLocked}} or {\"type\": \"withdraw\", \"insightID\", "
    "\"reason\"}. Never change an insight whose userLocked is true. Use only what was said.";

const char* questionsInstructions =
    "You turn a meeting's topics and insights into review cards for coding tasks. Answer with "
    "one JSON object {\"cards\": [...]}, each {id, topicID, projectGuess (one of knownProjects, "
    "optional), task, evidenceSegmentIDs, questions: [{id, text, isExternalEffect}]}. An empty "
    "list when nothing in the meeting is a coding task.";

const char* finaliseInstructions =
    "You finish a meeting's analysis. Answer with one JSON object {\"title\": a short title "
    "(keep the given one when it fits), \"summary\": [short summary points], \"topicOps\": "
    "[topic operations as in the live analysis], \"insightOps\": [insight operations]}. Use "
    "only what the transcript says.";

// The model's answer read as the reply record; nothing when there is no model or the answer
// is not one.
template <class Reply, class Request>
std::optional<Reply> askModel(LanguageModel* model, const char* instructions,
                              const Request& request) {
  // The routes are installed even with a null model, so this is an ordinary case and not an error.
  if (!model)
    return std::nullopt;
  // The model gets the decoded request written out as JSON again, not the client's raw body. The
  // last argument asks for a JSON object, as the instructions do.
  auto answer = model->complete(instructions, toJson(request).dump(), true);
  if (!answer)
    return std::nullopt;
  auto decoded = decodeJson<Reply>(std::string_view(*answer));
  if (!decoded)
    return std::nullopt;
  return std::move(*decoded.value);
}

// Decodes the body and checks that it names the session of the path.
template <class Request> std::variant<Request, ApiReply> meetingBody(const RouteCall& call) {
  // Keeps decodeBody's variant as the result, so a handler has a single error branch for both an
  // unreadable body and a session mismatch.
  auto body = decodeBody<Request>(call.request);
  // params[0] is the {session} segment: a POST to "/api/meetings/a/analyse" whose sessionID is "b"
  // gets a 400 and never reaches the model.
  if (auto* request = std::get_if<Request>(&body))
    if (request->sessionID != call.params[0])
      return ApiReply::error(400, "The session in the path and in the body differ");
  return body;
}

} // namespace

void MeetingEndpoints::install(BackendApi& api, LanguageModel* model) {
  auto& r = api.router();
  // Each handler copies the pointer, not the model, so a model given here has to outlive the
  // routes.
  r.add("POST", "/api/meetings/{session}/analyse", RouteAccess::signedIn,
        [model](const RouteCall& call) {
          auto body = meetingBody<MeetingAnalyseRequest>(call);
          if (auto* error = std::get_if<ApiReply>(&body))
            return *error;
          auto& req = std::get<MeetingAnalyseRequest>(body);
          auto reply = askModel<MeetingAnalyseResponse>(model, analyseInstructions, req)
                           .value_or(MeetingAnalyseResponse{});
          // The instructions ask the model to repeat baseRevision, but its number is not relied
          // on: with 7 in the request and 6 in the answer the client gets 7. The fallback record
          // needs this line too, since it knows nothing of the request.
          reply.baseRevision = req.baseRevision;
          return replyWith(200, reply);
        });

  r.add("POST", "/api/meetings/{session}/insights", RouteAccess::signedIn,
        [model](const RouteCall& call) {
          auto body = meetingBody<MeetingInsightsRequest>(call);
          if (auto* error = std::get_if<ApiReply>(&body))
            return *error;
          auto& req = std::get<MeetingInsightsRequest>(body);
          auto reply = askModel<MeetingInsightsResponse>(model, insightsInstructions, req)
                           .value_or(MeetingInsightsResponse{});
          // Set after the fallback is chosen, so that even a reply without operations names the
          // revision it answers.
          reply.baseRevision = req.baseRevision;
          return replyWith(200, reply);
        });

  r.add("POST", "/api/meetings/{session}/questions", RouteAccess::signedIn,
        [model](const RouteCall& call) {
          auto body = meetingBody<MeetingQuestionsRequest>(call);
          if (auto* error = std::get_if<ApiReply>(&body))
            return *error;
          auto& req = std::get<MeetingQuestionsRequest>(body);
          // Nothing is copied over from the request here: the cards go out as the model gave them,
          // or as a default record.
          return replyWith(200,
                           askModel<MeetingQuestionsResponse>(model, questionsInstructions, req)
                               .value_or(MeetingQuestionsResponse{}));
        });

  r.add("POST", "/api/meetings/{session}/finalise", RouteAccess::signedIn,
        [model](const RouteCall& call) {
          auto body = meetingBody<MeetingFinaliseRequest>(call);
          if (auto* error = std::get_if<ApiReply>(&body))
            return *error;
          auto& req = std::get<MeetingFinaliseRequest>(body);
          auto reply = askModel<MeetingFinaliseResponse>(model, finaliseInstructions, req);
          // The fallback is built by hand because a default record would lose the client's title.
          // A request titled "Budget" gets "Budget" back, and one without a title gets an empty
          // string. A title from a decoded answer is passed on even when it differs from the
          // request's.
          if (!reply) {
            reply = MeetingFinaliseResponse{};
            reply->title = req.title.value_or("");
          }
          return replyWith(200, *reply);
        });
}

} // namespace orv
