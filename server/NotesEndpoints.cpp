/*
 * Serves the notes routes over a shared store, passing the signed-in user's id to each store call
 * so that it works on that user's notes. Listing streams rows straight into JSON text, while the
 * other routes decode a record or a path id, call the store and encode its result. Creation can
 * carry an idempotency key, which is stored with a hash of the body so that a repeat can be told
 * from a different note. The handlers hold references to the store and the clock, so both must
 * outlive the API.
 */
#include "server/NotesEndpoints.h"

#include "app/backend/BulkDeleteRequest.h"
#include "app/backend/BulkDeleteResponse.h"
#include "app/backend/CreateNoteRequest.h"
#include "app/backend/DeleteNoteResponse.h"
#include "app/backend/NoteResponse.h"
#include "app/backend/UpdateNoteRequest.h"
#include "server/IsoTime.h"
#include "server/NoteListText.h"
#include "server/RecordBodies.h"
#include "server/Sodium.h"
#include "server/WireMapping.h"

#include <charconv>
#include <semaphore>

namespace orv {
namespace {

ApiReply noteNotFound() {
  return ApiReply::error(404, "Note not found");
}

// Backs up to the start of a UTF-8 sequence so a cut never splits a character.
size_t characterBoundary(const std::string& s, size_t at) {
  // With a two-byte character at 59 and 60, a cut at 60 meets the second byte and steps back to
  // 59. A position at the end of the text is a boundary already.
  while (at > 0 && at < s.size() && (static_cast<unsigned char>(s[at]) & 0xC0) == 0x80)
    --at;
  return at;
}

// Lists built at once. A long list costs megabytes and tens of milliseconds to build; many
// clients asking for it together would hold workers, processor and memory that nothing counts
// until the replies exist.
std::counting_semaphore<> listBuilds(16);

// A note's key from its client: short, and plain enough to log.
bool isIdempotencyKey(const std::string& key) {
  if (key.empty() || key.size() > 128)
    return false;
  // isalnum is undefined for negative values, which a plain char may hold, hence the cast.
  for (char c : key)
    if (!std::isalnum(static_cast<unsigned char>(c)) && c != '-' && c != '_')
      return false;
  return true;
}

} // namespace

std::optional<int64_t> NotesEndpoints::parseId(const std::string& segment) {
  int64_t id = 0;
  auto [end, ec] = std::from_chars(segment.data(), segment.data() + segment.size(), id);
  // from_chars stops at the first character that is no digit, so "12a" ends short of the segment
  // and is refused. Empty text and numbers beyond int64_t set ec, and that test comes first, so
  // front() is never called on an empty segment.
  if (ec != std::errc() || end != segment.data() + segment.size() || id <= 0 ||
      segment.front() == '+')
    return std::nullopt;
  return id;
}

std::string NotesEndpoints::titleFor(const std::string& text) {
  constexpr size_t maxLength = 60;
  size_t start = text.find_first_not_of(" \t\r\n");
  if (start == std::string::npos)
    return "Untitled note";
  // Without a line break the length is npos - start, which substr limits to the end of the text.
  std::string line = text.substr(start, text.find_first_of("\r\n", start) - start);
  if (line.size() > maxLength) {
    // Lengths are in bytes. A space is a good place to cut only past byte 30: with the last space
    // at 45 the title ends there, but with the last one at 10 it is cut at 60, inside the word, so
    // that a long word does not leave a tiny title.
    size_t cut = line.rfind(' ', maxLength);
    line = line.substr(0, cut != std::string::npos && cut > maxLength / 2
                              ? cut
                              : characterBoundary(line, maxLength));
  }
  while (!line.empty() && (line.back() == ' ' || line.back() == '\t'))
    line.pop_back();
  return line;
}

void NotesEndpoints::install(BackendApi& api, BackendStore& store, const Clock& clock) {
  auto& r = api.router();
  r.add("GET", "/api/notes", RouteAccess::signedIn, [&store](const RouteCall& call) {
    // With 16 lists being built, the next caller waits here.
    listBuilds.acquire();
    // Gives the place back on every way out, including an EncodeError thrown while a row is added;
    // a lost place would shrink the limit for good.
    struct Release {
      ~Release() { listBuilds.release(); }
    } release;
    NoteListText list;
    store.forEachNote(call.user->id, [&](StoredNote& row) { list.add(row); });
    return ApiReply{200, list.finish()};
  });

  r.add("POST", "/api/notes/bulk-delete", RouteAccess::signedIn, [&store](const RouteCall& call) {
    auto body = decodeBody<BulkDeleteRequest>(call.request);
    if (auto* error = std::get_if<ApiReply>(&body))
      return *error;
    auto count = store.deleteNotes(call.user->id, std::get<BulkDeleteRequest>(body).note_ids);
    if (!count)
      return ApiReply::error(404, "One or more notes were not found; nothing was deleted");
    BulkDeleteResponse reply;
    reply.message = *count == 1 ? "1 note deleted" : std::to_string(*count) + " notes deleted";
    reply.deletedCount = *count;
    return replyWith(200, reply);
  });

  r.add("POST", "/api/notes", RouteAccess::signedIn, [&store, &clock](const RouteCall& call) {
    auto body = decodeBody<CreateNoteRequest>(call.request);
    if (auto* error = std::get_if<ApiReply>(&body))
      return *error;
    auto& req = std::get<CreateNoteRequest>(body);
    const std::string& key = call.request.idempotencyKey;
    // An empty key is allowed and means a plain create, with no check for repeats.
    if (!key.empty() && !isIdempotencyKey(key))
      return ApiReply::error(400,
                             "Idempotency-Key must be 1 to 128 letters, digits, \"-\" or \"_\"");
    StoredNote row;
    row.userId = call.user->id;
    row.transcript = req.transcript;
    // A title the client sent is kept even when it is empty. Otherwise the title comes from the
    // enhanced text, or from the transcript if there is none.
    row.title = req.title ? *req.title : titleFor(req.enhancedText.value_or(req.transcript));
    row.enhancedText = req.enhancedText;
    row.category = req.category;
    row.workflowType = req.workflowType;
    row.createdAt = IsoTime::format(clock.wallNow());
    row.durationSeconds = req.durationSeconds;
    row.platform = req.platform;
    row.timezone = req.timezone;
    if (!key.empty()) {
      row.clientKey = key;
      // Hashes the raw body, so the same note sent with different white space counts as another
      // body.
      row.clientBodyHash = Sodium::sha256Hex(call.request.body);
    }
    // For a known key the store can hand back the earlier note, so the reply is built from its
    // result and not from row. A matching repeat gets a 201 like the first call.
    StoredNote created = store.createNote(row);
    // A repeat must be the same note: another body under a known key would be dropped unseen.
    if (created.clientBodyHash && created.clientBodyHash != row.clientBodyHash)
      return ApiReply::error(409, "This Idempotency-Key was already used for another note; send "
                                  "each note with a key of its own");
    NoteResponse reply{"Note created", WireMapping::note(created)};
    return replyWith(201, reply);
  });

  r.add("PUT", "/api/notes/{id}", RouteAccess::signedIn, [&store, &clock](const RouteCall& call) {
    auto id = parseId(call.params[0]);
    // Text that is no id answers like a missing note, before the body is looked at.
    if (!id)
      return noteNotFound();
    auto body = decodeBody<UpdateNoteRequest>(call.request);
    if (auto* error = std::get_if<ApiReply>(&body))
      return *error;
    auto& req = std::get<UpdateNoteRequest>(body);
    // Filled by position: the first five fields share one type, so a changed order would still
    // compile and store values in the wrong fields. updatedAt is set even when the request changes
    // nothing else.
    NoteChanges changes{req.title,    req.transcript, req.enhancedText,
                        req.category, req.timezone,   IsoTime::format(clock.wallNow())};
    auto updated = store.updateNote(call.user->id, *id, changes);
    if (!updated)
      return noteNotFound();
    return replyWith(200, NoteResponse{"Note updated", WireMapping::note(*updated)});
  });

  r.add("DELETE", "/api/notes/{id}", RouteAccess::signedIn, [&store](const RouteCall& call) {
    auto id = parseId(call.params[0]);
    // The id test comes first, so *id is read only when there is one.
    if (!id || !store.deleteNote(call.user->id, *id))
      return noteNotFound();
    return replyWith(200, DeleteNoteResponse{"Note deleted"});
  });
}

} // namespace orv
