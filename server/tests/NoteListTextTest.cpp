/*
 * Checks that NoteListText, which takes rows one at a time and ends in text, gives the same JSON
 * as mapping the rows to records and encoding those. Two helpers run the same rows down either
 * path, and the results are compared as parsed JSON, so spacing and key order do not count. The
 * record path is the reference, so a field added to the wire record needs a value in fullNote to
 * be compared.
 */
#include "server/NoteListText.h"

#include "app/backend/NotesResponse.h"
#include "base/EncodeError.h"
#include "base/Log.h"
#include "base/StrictJson.h"
#include "server/WireMapping.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace orv {
namespace {

StoredNote fullNote(int64_t id) {
  StoredNote n;
  n.id = id;
  n.userId = 7;
  n.title = "Quotes \" and \\ backslashes";
  // The explicit length keeps what follows the embedded NUL. The 42 is the literal's 41 characters
  // plus its terminating NUL, so it has to change with the text.
  n.transcript =
      std::string("Tab\there, line\nbreak, bell\x07, nul \0 inside", 42) + " — ünï 🎙";
  n.enhancedText = "Enhanced\r\ntext";
  n.category = "work";
  n.workflowType = "meeting";
  n.createdAt = "2026-01-02T03:04:05.678Z";
  n.updatedAt = "2026-01-03T00:00:00.000Z";
  n.durationSeconds = 12.345;
  n.platform = "linux";
  n.sourceApp = "Terminal";
  n.sourceBundleId = "org.gnome.Terminal";
  n.intentsJson = R"({"reminders":[{"id":"r1","title":"Call Sam","dueAt":"2026-01-04T09:00:00Z"}],)"
                  R"("lowConfidenceWords":["Sam"]})";
  n.timezone = "Europe/Berlin"; // kept by the server, not part of the wire record
  return n;
}

// What encoding the records gives for the same rows.
nlohmann::json recordEncoding(const std::vector<StoredNote>& rows) {
  NotesResponse reply;
  for (const auto& row : rows)
    reply.notes.push_back(WireMapping::note(row));
  return toJson(reply);
}

nlohmann::json textEncoding(const std::vector<StoredNote>& rows) {
  NoteListText list;
  for (const auto& row : rows)
    list.add(row);
  return nlohmann::json::parse(list.finish());
}

class NoteListTextTest : public ::testing::Test {
protected:
  void SetUp() override {
    Log::setSink([](const std::string&) {});
  }
  void TearDown() override { Log::setSink({}); }
};

TEST_F(NoteListTextTest, ReadsBackAsTheRecordsEncoding) {
  StoredNote bare;
  bare.id = 3;
  bare.userId = 7;
  bare.title = "Untitled note";
  bare.createdAt = "2026-01-01T00:00:00.000Z";
  StoredNote whole = fullNote(2);
  StoredNote wholeDuration = fullNote(1);
  wholeDuration.durationSeconds = 60;
  StoredNote unreadableIntents = fullNote(4);
  unreadableIntents.intentsJson = R"({"reminders":[{"id":5}]})"; // left out, as in the records

  // The three-row list also exercises the separators between notes.
  std::vector<std::vector<StoredNote>> lists = {
      {}, {bare}, {whole}, {whole, bare, wholeDuration}, {unreadableIntents}};
  for (const auto& rows : lists)
    EXPECT_EQ(textEncoding(rows), recordEncoding(rows)) << rows.size() << " notes";
  EXPECT_EQ(textEncoding({}), nlohmann::json::parse(R"({"notes":[]})"));
}

TEST_F(NoteListTextTest, FailsWhereTheRecordEncodingFails) {
  StoredNote broken = fullNote(9);
  // 0xC3 opens a two-byte UTF-8 sequence, but a space follows where a continuation byte must
  // stand.
  broken.sourceApp = "bad \xC3 byte";
  NoteListText list;
  list.add(fullNote(1));
  try {
    list.add(broken);
    FAIL() << "text that is not UTF-8 was written";
  } catch (const EncodeError& e) {
    // Notes count from zero: one good note is already in the list, so the broken one is 1.
    EXPECT_EQ(e.path, "notes.1.source_app");
  }
  // JSON has no number for infinity, so both paths must throw.
  StoredNote infinite = fullNote(10);
  infinite.durationSeconds = std::numeric_limits<double>::infinity();
  EXPECT_THROW(NoteListText().add(infinite), EncodeError);
  EXPECT_THROW(recordEncoding({infinite}), EncodeError);
}

} // namespace
} // namespace orv
