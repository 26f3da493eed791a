#pragma once

#include "base/Clock.h"

#include <algorithm>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace orv {

// A named writing style learned from sample texts: messages the user pasted in, or one sender's
// messages taken from a chat export. Destinations reach it through the application mapping.
struct PersonStyle {
  struct Sample {
    // Raw values "pasted" and "export" (the second named with a trailing "_": a C++ keyword).
    enum class Source { pasted, export_ };

    std::string text; // trimmed, at most 1,500 characters
    Source source = Source::pasted;
    WallTime date;
    bool operator==(const Sample&) const = default;

    static std::string_view rawValue(Source source) {
      return source == Source::pasted ? "pasted" : "export";
    }
    static std::optional<Source> sourceFromRaw(std::string_view raw) {
      if (raw == "pasted")
        return Source::pasted;
      if (raw == "export")
        return Source::export_;
      return std::nullopt;
    }
  };

  std::string id; // the UUID in its canonical upper-case text
  std::string name;
  std::vector<Sample> samples; // in the order they were added
  WallTime created;
  bool operator==(const PersonStyle&) const = default;

  // The name's first piece between spaces; the whole name when it has none.
  std::string firstName() const {
    size_t start = name.find_first_not_of(' ');
    if (start == std::string::npos)
      return name;
    size_t end = name.find(' ', start);
    return name.substr(start, end == std::string::npos ? std::string::npos : end - start);
  }
  int exportSampleCount() const { return count(Sample::Source::export_); }
  int pastedSampleCount() const { return count(Sample::Source::pasted); }

private:
  int count(Sample::Source source) const {
    return int(std::count_if(samples.begin(), samples.end(),
                             [&](const Sample& s) { return s.source == source; }));
  }
};

} // namespace orv
