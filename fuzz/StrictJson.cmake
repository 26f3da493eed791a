# The strict JSON layer and the wire records it decodes.
orv_fuzz_library(NAME orv_fuzz_json
  SOURCES
    base/DecodeError.cpp base/EncodeError.cpp base/JsonReader.cpp base/JsonWriter.cpp
    base/JsonCoding.cpp base/StrictJson.cpp base/TextTrimming.cpp base/TextTrim.cpp base/TextFolding.cpp
    base/Utf8.cpp
    base/Graphemes.cpp base/CharacterClass.cpp base/TimeZoneName.cpp
  DEPS nlohmann_json::nlohmann_json ICU::uc ICU::i18n)

file(GLOB orv_fuzz_record_sources RELATIVE ${ORV_ROOT} CONFIGURE_DEPENDS
  ${ORV_ROOT}/common/Meeting*.cpp)
orv_fuzz_library(NAME orv_fuzz_records
  SOURCES
    ${orv_fuzz_record_sources}
    platform/workspace/Workspace.cpp
    app/backend/APIError.cpp app/backend/ActionItem.cpp app/backend/ActionsResponse.cpp
    app/backend/ActionsSummary.cpp app/backend/AuthResponse.cpp
    app/backend/CanonicalCalendarEvent.cpp app/backend/CreateNoteRequest.cpp
    app/backend/DictionaryResponse.cpp app/backend/EnhancementResponse.cpp
    app/backend/ExtractedAttachInvoice.cpp app/backend/ExtractedEmailDraft.cpp
    app/backend/ExtractedExpenseDraft.cpp app/backend/ExtractedFollowUp.cpp
    app/backend/ExtractedFormatHint.cpp app/backend/ExtractedInvoiceDraft.cpp
    app/backend/ExtractedInvoiceLineItem.cpp app/backend/ExtractedReminder.cpp
    app/backend/ExtractedSmsDraft.cpp app/backend/ExtractedWhatsAppDraft.cpp
    app/backend/IntentsExtractResponse.cpp app/backend/Note.cpp app/backend/NoteResponse.cpp
    app/backend/NoteSourceContext.cpp app/backend/NotesResponse.cpp
    app/backend/OnboardingResponse.cpp app/backend/TokenResponse.cpp app/backend/User.cpp
    app/backend/UserResponse.cpp
  DEPS orv_fuzz_json)

orv_fuzz_target(NAME fuzz_strict_json SOURCES fuzz/StrictJsonFuzz.cpp DEPS orv_fuzz_records)
