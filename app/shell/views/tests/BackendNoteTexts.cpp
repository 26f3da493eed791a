/*
 * Has the sqlite3 program print one line per note and collects those lines; if the pipe cannot be
 * opened, the list is empty.
 */
#include "app/shell/views/tests/BackendNoteTexts.h"

#include <cstdio>

namespace orv::testing {

std::vector<std::string> backendNoteTexts(const std::filesystem::path& database) {
  // Line feeds become spaces so that a note stays on one line.
  const std::string command =
      "sqlite3 '" + database.string() +
      "' \"SELECT replace(coalesce(enhanced_text, transcript), char(10), ' ') FROM notes ORDER "
      "BY id\"";
  std::vector<std::string> texts;
  if (FILE* out = popen(command.c_str(), "r")) {
    char line[4096];
    while (fgets(line, sizeof line, out)) {
      std::string text(line);
      if (!text.empty() && text.back() == '\n')
        text.pop_back();
      texts.push_back(text);
    }
    pclose(out);
  }
  return texts;
}

} // namespace orv::testing
