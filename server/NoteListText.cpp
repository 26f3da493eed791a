/*
 * Builds the notes list reply by appending to one string, without a JSON tree for the whole list.
 * The constructor opens the object and its array, each add appends one note, and finish closes
 * both and moves the string out, so it is called once and last. An exception from add leaves half
 * a note in the string; the object is then of no further use.
 */
#include "server/NoteListText.h"

#include "base/EncodeError.h"
#include "base/StrictJson.h"
#include "base/Utf8.h"
#include "server/WireMapping.h"

#include <charconv>
#include <cmath>

namespace orv {
namespace {

// JSON string escaping as the JSON library writes it: quotes, backslashes and control
// characters escaped, everything else (UTF-8 included) as it is.
void appendQuoted(std::string& out, const std::string& value) {
  static constexpr char hex[] = "0123456789abcdef";
  out += '"';
  for (char c : value) {
    switch (c) {
    case '"':
      out += "\\\"";
      break;
    case '\\':
      out += "\\\\";
      break;
    case '\b':
      out += "\\b";
      break;
    case '\f':
      out += "\\f";
      break;
    case '\n':
      out += "\\n";
      break;
    case '\r':
      out += "\\r";
      break;
    case '\t':
      out += "\\t";
      break;
    default:
      // Without the cast, a UTF-8 byte such as 0xC3 would be negative where char is signed and
      // pass for a control character.
      if (static_cast<unsigned char>(c) < 0x20) {
        out += "\\u00";
        out += hex[(c >> 4) & 0xF];
        out += hex[c & 0xF];
      } else {
        out += c;
      }
    }
  }
  out += '"';
}

void appendInteger(std::string& out, int64_t value) {
  // The longest int64_t takes 20 characters with its minus sign, so to_chars cannot run out of
  // room.
  char digits[24];
  auto end = std::to_chars(digits, digits + sizeof digits, value).ptr;
  out.append(digits, end);
}

} // namespace

NoteListText::NoteListText() : out_(R"({"notes":[)") {}

void NoteListText::key(const char* name) {
  out_ += '"';
  out_ += name;
  out_ += "\":";
}

std::string NoteListText::pathTo(const char* name) const {
  // add raises count_ before it writes any member, so during the fourth note count_ is 4 and the
  // index is 3.
  return "notes." + std::to_string(count_ - 1) + "." + name;
}

void NoteListText::member(const char* name, const std::string& json) {
  // The comma can come first because add writes "id" ahead of every other member.
  out_ += ',';
  key(name);
  out_ += json;
}

void NoteListText::text(const char* name, const std::string& value) {
  // appendQuoted copies bytes from 0x20 up unchecked, so bad UTF-8 has to be stopped here.
  if (!Utf8::isValid(value))
    throw EncodeError(pathTo(name), "Unable to encode a String that is not valid UTF-8 in JSON.");
  out_ += ',';
  key(name);
  appendQuoted(out_, value);
}

void NoteListText::text(const char* name, const std::optional<std::string>& value) {
  // An absent value leaves the key out; no null is written.
  if (value)
    text(name, *value);
}

void NoteListText::number(const char* name, const std::optional<double>& value) {
  if (!value)
    return;
  // The JSON library would write null for NaN or infinity without complaint.
  if (!std::isfinite(*value))
    throw EncodeError(pathTo(name), "Unable to encode a non-finite Double in JSON.");
  member(name, nlohmann::json(*value).dump());
}

void NoteListText::add(const StoredNote& row) {
  out_ += count_++ > 0 ? ",{" : "{";
  key("id");
  appendInteger(out_, row.id);
  out_ += ',';
  key("user_id");
  appendInteger(out_, row.userId);
  text("title", row.title);
  text("transcript", row.transcript);
  text("enhanced_text", row.enhancedText);
  text("category", row.category);
  text("workflow_type", row.workflowType);
  text("created_at", row.createdAt);
  text("updated_at", row.updatedAt);
  number("duration_seconds", row.durationSeconds);
  text("platform", row.platform);
  text("source_app", row.sourceApp);
  text("source_bundle_id", row.sourceBundleId);
  if (auto intents = WireMapping::intents(row))
    member("intents_json", toJson(*intents).dump());
  out_ += '}';
}

std::string NoteListText::finish() {
  out_ += "]}";
  return std::move(out_);
}

} // namespace orv
