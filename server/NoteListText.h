#pragma once

#include "server/StoredNote.h"

#include <string>

namespace orv {

// The notes list reply (a NotesResponse) written as JSON text straight from the stored rows,
// one note at a time. The list is the server's busiest and longest reply; building a record
// and a JSON tree for every note of it cost most of the server's time under load. The text
// reads back as exactly the JSON of NotesResponse{WireMapping::note(row)...}; only the order
// of keys differs. Throws EncodeError where that encoding would (text that is not UTF-8).
class NoteListText {
public:
  NoteListText();
  void add(const StoredNote& row);
  std::string finish();

private:
  void key(const char* name);
  // A member whose value is JSON text already.
  void member(const char* name, const std::string& json);
  void text(const char* name, const std::string& value);
  void text(const char* name, const std::optional<std::string>& value);
  void number(const char* name, const std::optional<double>& value);

  // Where a value sits, as the record encoding names it ("notes.3.title").
  std::string pathTo(const char* name) const;

  std::string out_;
  size_t count_ = 0;
};

} // namespace orv
