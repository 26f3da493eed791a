// Feeds arbitrary bytes to the strict decoder as every reply record and as a meeting snapshot. A
// decode must give either a whole record or an error, never both or neither; a record must encode
// and decode back to an equal value (a snapshot through the meeting codec); derived values must
// not crash on any text.
#include "app/backend/APIError.h"
#include "app/backend/ActionsResponse.h"
#include "app/backend/ActionsSummary.h"
#include "app/backend/AuthResponse.h"
#include "app/backend/CreateNoteRequest.h"
#include "app/backend/DictionaryResponse.h"
#include "app/backend/EnhancementResponse.h"
#include "app/backend/NoteResponse.h"
#include "app/backend/NotesResponse.h"
#include "app/backend/OnboardingResponse.h"
#include "app/backend/TokenResponse.h"
#include "app/backend/UserResponse.h"
#include "common/MeetingAnalyseResponse.h"
#include "common/MeetingFinaliseResponse.h"
#include "common/MeetingInsightsResponse.h"
#include "common/MeetingJSONDecoder.h"
#include "common/MeetingJSONEncoder.h"
#include "common/MeetingQuestionsResponse.h"
#include "common/MeetingSessionSnapshot.h"

#include <cstdint>
#include <cstdlib>
#include <string_view>

namespace {

using namespace orv;

void check(bool ok) {
  if (!ok)
    std::abort();
}

void touch(const Note& note) {
  (void)note.sourceDisplayName();
  (void)note.isMeetingTranscript();
  (void)note.sourceSymbolName();
  if (note.intentsJson) {
    (void)note.intentsJson->id();
    for (const auto& draft : note.intentsJson->emailDrafts)
      (void)draft.usableEmailHint();
    if (note.intentsJson->formatHint)
      (void)note.intentsJson->formatHint->id();
  }
}

void touch(const User& user) {
  (void)user.displayName();
  (void)user.initials();
}

template <class T> void touchRecord(const T& value) {
  if constexpr (requires { value.notes; })
    for (const auto& note : value.notes)
      touch(note);
  if constexpr (requires { value.note; })
    touch(value.note);
  if constexpr (std::is_same_v<T, AuthResponse>)
    touch(value.user);
  if constexpr (std::is_same_v<T, UserResponse> || std::is_same_v<T, OnboardingResponse>)
    if (value.user)
      touch(*value.user);
  if constexpr (std::is_same_v<T, APIError>)
    (void)value.description();
}

template <class T> void decodeAs(const nlohmann::json* parsed, std::string_view text) {
  auto r = parsed ? decodeJsonValue<T>(*parsed) : decodeJson<T>(text);
  check(r.value.has_value() != r.error.has_value());
  if (r.error) {
    (void)r.error->diagnosticLines();
    return;
  }
  touchRecord(*r.value);
  auto encoded = encodeJson(*r.value);
  check(encoded.text.has_value());
  auto again = decodeJson<T>(*encoded.text);
  check(again.value.has_value() && *again.value == *r.value);
}

// The snapshot file's road: the meeting decoder, then the meeting encoder and back.
void decodeSnapshot(const nlohmann::json& parsed) {
  auto r = decodeJsonValue<MeetingSessionSnapshot>(parsed);
  check(r.value.has_value() != r.error.has_value());
  if (r.error) {
    (void)r.error->diagnosticLines();
    return;
  }
  auto encoded = meetingJSONEncoder().encode(*r.value);
  check(encoded.text.has_value());
  auto again = meetingJSONDecoder().decode<MeetingSessionSnapshot>(*encoded.text);
  check(again.value.has_value() && *again.value == *r.value);
  check(*meetingJSONEncoder().encode(*again.value).text == *encoded.text);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string_view text(reinterpret_cast<const char*>(data), size);
  orv::DecodeError parseError;
  auto parsed = orv::parseJson(text, &parseError);
  // The text entry point once, then the parsed value for the other records.
  decodeAs<NotesResponse>(nullptr, text);
  if (!parsed)
    return 0;
  const auto* value = &*parsed;
  decodeAs<NoteResponse>(value, text);
  decodeAs<Note>(value, text);
  decodeAs<IntentsExtractResponse>(value, text);
  decodeAs<AuthResponse>(value, text);
  decodeAs<UserResponse>(value, text);
  decodeAs<OnboardingResponse>(value, text);
  decodeAs<APIError>(value, text);
  decodeAs<EnhancementResponse>(value, text);
  decodeAs<ActionsResponse>(value, text);
  decodeAs<ActionsSummary>(value, text);
  decodeAs<DictionaryResponse>(value, text);
  decodeAs<TokenResponse>(value, text);
  decodeAs<CreateNoteRequest>(value, text);
  decodeAs<MeetingAnalyseResponse>(value, text);
  decodeAs<MeetingInsightsResponse>(value, text);
  decodeAs<MeetingQuestionsResponse>(value, text);
  decodeAs<MeetingFinaliseResponse>(value, text);
  decodeSnapshot(*value);
  return 0;
}
