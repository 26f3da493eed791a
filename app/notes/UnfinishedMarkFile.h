#pragma once

#include "app/notes/UnfinishedMark.h"

#include <filesystem>
#include <optional>
#include <string>
#include <system_error>
#include <vector>

namespace orv {

// The "unfinished.json" mark of a meeting's or a recording's folder, read as the next start
// trusts it: at most `UnfinishedMark::maximumBytes`, never through a link, never waiting on a
// special file, decoded without throwing. A mark that fails any of that is damaged: it is
// moved aside beside itself ("unfinished.json.corrupt-<time>", kept, never deleted) and said
// once in the log, and its folder is left as it is.
class UnfinishedMarkFile {
public:
  struct Found {
    std::filesystem::path folder;
    UnfinishedMark mark;
  };

  static bool write(const std::filesystem::path& folder, const UnfinishedMark& mark,
                    std::error_code* error = nullptr);
  // The folder's mark; none when there is none or it was damaged (and set aside).
  static std::optional<UnfinishedMark> read(const std::filesystem::path& folder);
  static void remove(const std::filesystem::path& folder);
  // The marked folders right under `root` (folders, not links to them), oldest first: their
  // names are their UTC start times.
  static std::vector<Found> list(const std::filesystem::path& root);
  // What a track the mark names is, looked at without following a link or waiting on a
  // special file: only a plain file is ever handed to the decoder.
  enum class Track { absent, plain, special };
  static Track trackKind(const std::filesystem::path& audio);
  // Seconds of audio in a kept file (all but the last second or so of one whose writer died);
  // none when it does not decode or is not a plain file of its folder (a link, a FIFO, a
  // device).
  static std::optional<double> readableSeconds(const std::filesystem::path& audio);
  // A file name the mark gives, as a name in the mark's folder: only its last part counts, so a
  // mark can never point out of its folder. `fallback` when it names nothing usable.
  static std::filesystem::path fileIn(const std::filesystem::path& folder,
                                      const std::optional<std::string>& named,
                                      const std::string& fallback);
};

} // namespace orv
