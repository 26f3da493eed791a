/*
 * Adds the routes that enhance dictated text, list follow-up actions and extract new ones from a
 * note. Each handler decodes its input, calls the model or the store and replies with a record.
 * Model answers pass through ModelAnswers before use, and stored actions pass through actionItem
 * on their way out. The extract route writes what it found to the store and then reads the list
 * back, so both action routes reply in the same form.
 */
#include "server/AssistEndpoints.h"

#include "app/backend/ActionsResponse.h"
#include "app/backend/EnhanceRequest.h"
#include "app/backend/EnhancementResponse.h"
#include "app/backend/ExtractActionsRequest.h"
#include "base/TextTrimming.h"
#include "server/IsoTime.h"
#include "server/ModelAnswers.h"
#include "server/NotesEndpoints.h"
#include "server/RecordBodies.h"

namespace orv {
namespace {

// Builds the system prompt in layers: the task first, then a line for each optional setting that
// is present and not empty, then the answer format. The format must keep the names "enhanced_text"
// and "title" in step with what ModelAnswers::enhancement reads.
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

// Falls back to the caller's text, without a title, when there is no model, the text is empty, the
// model gives no answer or its answer cannot be used. The caller therefore gets a normal 200 reply
// in each of these cases.
EnhancementResponse enhance(const EnhanceRequest& req, LanguageModel* model) {
  EnhancementResponse unchanged{req.text, std::nullopt};
  if (!model || req.text.empty())
    return unchanged;
  // Presence alone decides here: a custom prompt that is given but empty still takes this branch,
  // and the other settings of the request are then ignored.
  if (req.customPrompt) {
    // The caller's own prompt asks for its own answer format; it is passed back as the text.
    auto answer = model->complete(*req.customPrompt, req.text, false);
    return answer ? EnhancementResponse{*answer, std::nullopt} : unchanged;
  }
  auto answer = model->complete(enhanceInstructions(req), req.text, true);
  auto tidied = answer ? ModelAnswers::enhancement(*answer) : std::nullopt;
  return tidied ? *tidied : unchanged;
}

// A stored action as the record the application reads.
std::optional<ActionItem> actionItem(const StoredAction& a) {
  auto object = parseJsonOrDiscarded(a.fields);
  if (!object.is_object())
    return std::nullopt;
  // The store's own values are written over the parsed fields, so an "id" or "note_id" inside the
  // stored JSON cannot replace the real one. This has to happen before decoding, which sees only
  // the merged object.
  object["id"] = a.id;
  object["note_id"] = a.noteId;
  object["note_title"] = a.noteTitle;
  object["created_at"] = a.createdAt;
  if (a.doneAt)
    object["done_at"] = *a.doneAt;
  if (a.dismissedAt)
    object["dismissed_at"] = *a.dismissedAt;
  auto item = decodeJsonValue<ActionItem>(object);
  return item ? std::optional<ActionItem>(*item.value) : std::nullopt;
}

// A stored action that does not parse or decode is left out of the reply; the others are still
// listed in the store's order.
ActionsResponse actionsReply(const std::vector<StoredAction>& stored) {
  ActionsResponse reply;
  for (const auto& a : stored)
    if (auto item = actionItem(a))
      reply.actions.push_back(std::move(*item));
  return reply;
}

// The member names and the allowed values in this text are a contract with the code that reads the
// answer; change them together.
const char* actionInstructions =
    "You find the follow-up actions in a note: things the writer or others said they would do, "
    "messages or e-mails to send, events to book, files to find. Only list actions the note "
    "states; never invent any. Answer with one JSON object {\"actions\": [...]}, each item with "
    "\"title\" (short imperative), \"detail\", \"who\" (the person concerned), \"owner\" (who "
    "does it), \"owner_role\" (\"me\" when the writer does it, else \"other\"), \"when_hint\" "
    "(the time as said), \"priority\" (\"high\", \"normal\" or \"low\"), \"kind\" (\"task\", "
    "\"email\", \"message\", \"calendar\" or \"file\"), \"quote\" (the words it comes from) and "
    "\"confidence\" (0 to 1). An empty list when there are none.";

// The descriptive members of each well-formed item of the model's answer, as JSON texts.
std::vector<std::string> extractedActions(LanguageModel& model, const StoredNote& note,
                                          const std::string& timezone) {
  // The enhanced text is used whenever the note has one, even an empty one; the transcript is used
  // only when it is absent.
  std::string text = note.enhancedText.value_or(note.transcript);
  auto answer = model.complete(std::string(actionInstructions) + "\nThe writer's time zone is " +
                                   timezone + ".",
                               text, true);
  return answer ? ModelAnswers::actionFields(*answer, note.id) : std::vector<std::string>();
}

} // namespace

// The handlers keep references to `store` and `clock` and a copy of the `model` pointer, so all
// three must outlive the router's routes. A null `model` is allowed and is handled inside the
// handlers.
void AssistEndpoints::install(BackendApi& api, BackendStore& store, const Clock& clock,
                              LanguageModel* model) {
  auto& r = api.router();
  r.add("POST", "/api/enhance", RouteAccess::signedIn, [model](const RouteCall& call) {
    auto body = decodeBody<EnhanceRequest>(call.request);
    if (auto* error = std::get_if<ApiReply>(&body))
      return *error;
    return replyWith(200, enhance(std::get<EnhanceRequest>(body), model));
  });

  r.add("GET", "/api/actions", RouteAccess::signedIn, [&store](const RouteCall& call) {
    const std::string* status = call.request.queryValue("status");
    // No status means "open". Any other word is refused before the store is asked, as the store
    // defines only these four.
    std::string wanted = status ? *status : "open";
    if (wanted != "open" && wanted != "done" && wanted != "dismissed" && wanted != "all")
      return ApiReply::error(400, "Unknown action status");
    std::optional<int64_t> noteId;
    if (const std::string* given = call.request.queryValue("noteId")) {
      noteId = NotesEndpoints::parseId(*given);
      // An id that does not parse and a note that is not this user's get the same 404, so the
      // reply does not tell whether another user has such a note.
      if (!noteId || !store.note(call.user->id, *noteId))
        return ApiReply::error(404, "Note not found");
    }
    return replyWith(200, actionsReply(store.actions(call.user->id, wanted, noteId)));
  });

  r.add("POST", "/api/notes/{id}/actions/extract", RouteAccess::signedIn,
        [&store, &clock, model](const RouteCall& call) {
          auto id = NotesEndpoints::parseId(call.params[0]);
          // The note is looked up before the body is decoded, so a wrong id gives 404 even when
          // the body is malformed too.
          auto note = id ? store.note(call.user->id, *id) : std::nullopt;
          if (!note)
            return ApiReply::error(404, "Note not found");
          auto body = decodeBody<ExtractActionsRequest>(call.request);
          if (auto* error = std::get_if<ApiReply>(&body))
            return *error;
          // Without a model nothing can be found: say so, rather than answer "none".
          if (!model)
            return ApiReply::error(422, noModelForActionsText);
          auto found =
              extractedActions(*model, *note, std::get<ExtractActionsRequest>(body).timezone);
          if (!found.empty())
            store.addActions(call.user->id, note->id, found, IsoTime::format(clock.wallNow()));
          // Replies with all open actions of the note, not just the new ones: with two open from
          // before and three added now, the list has five, provided that all of them decode.
          return replyWith(200, actionsReply(store.actions(call.user->id, "open", note->id)));
        });
}

} // namespace orv
