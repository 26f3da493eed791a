/*
 * Turns the segments of your track and the other side's into one transcript. build uses the
 * windows already transcribed when at least one was started, and otherwise has both whole files
 * transcribed and waits for the pair. Your segments then go through trimEcho, unless the recording
 * says its echo was already cancelled, and assemble sorts, merges and renders both sides. The
 * functions share no state between calls, and the transcript or the failure comes back through the
 * done callback.
 */
#include "app/meetings/transcription/MeetingTranscriptBuilder.h"

#include "app/meetings/transcription/TranscriptStitcher.h"
#include "base/ErrorText.h"
#include "base/Log.h"
#include "base/UnicodeText.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>

namespace orv::MeetingTranscriptBuilder {

namespace {

// The share of your words that must turn up in the same order on the other side: 4 of 5 is 0.8 and
// counts as echo, 3 of 4 is 0.75 and does not.
constexpr double echoRatio = 0.8;
constexpr size_t shortSentenceWords = 4;

void logTranscriptLine(const std::string& message) {
  Log::line("MeetingTranscript", message);
}

std::vector<std::string> normWords(const std::string& text) {
  std::vector<std::string> out;
  for (const auto& token : TranscriptStitcher::tokens(text))
    out.push_back(token.norm);
  return out;
}

std::string trimmedSpacesAndTabs(const std::string& text) {
  size_t begin = text.find_first_not_of(" \t");
  if (begin == std::string::npos)
    return {};
  size_t end = text.find_last_not_of(" \t");
  return text.substr(begin, end - begin + 1);
}

// The first list must not be empty, as its size is the divisor; both callers pass at least
// shortSentenceWords words.
bool isEcho(const std::vector<std::string>& words, const std::vector<std::string>& theirs) {
  return double(commonWordCount(words, theirs)) / double(words.size()) >= echoRatio;
}

// Rounds to the nearest second and lets the minutes run past 59: 59.6 gives [01:00] and 3725 gives
// [62:05].
std::string stamp(double seconds) {
  long t = std::lround(seconds);
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, "[%02ld:%02ld]", t / 60, t % 60);
  return buffer;
}

Outcome<Transcript> fromWindows(const MeetingCaptureService::Recording& recording,
                                const Roster& roster, const WindowOutcome& windows,
                                const std::vector<PersonalCorrections::Rule>& rules) {
  std::vector<double> gaps = windows.failedWindowStarts;
  gaps.insert(gaps.end(), recording.lostOffsets.begin(), recording.lostOffsets.end());
  std::sort(gaps.begin(), gaps.end());
  // With gaps but no speech the build still succeeds, and the body of the transcript is then just
  // the notes about the gaps.
  if (windows.you.empty() && windows.them.empty() && gaps.empty())
    return Outcome<Transcript>::failure(BuildError(BuildError::Code::bothTracksEmpty));
  if (!gaps.empty())
    logTranscriptLine(std::to_string(gaps.size()) +
                      " window(s) could not be transcribed, marked in the transcript");
  Segments yours = recording.micEchoCancelled ? windows.you : trimEcho(windows.you, windows.them);
  return Outcome<Transcript>::success(assemble(yours, windows.them, roster, rules, gaps));
}

} // namespace

void build(const MeetingCaptureService::Recording& recording, const Roster& roster,
           const std::optional<WindowOutcome>& windows,
           std::optional<std::vector<PersonalCorrections::Rule>> rules, TrackTranscriber wholeTrack,
           std::function<void(Outcome<Transcript>)> done) {
  // Absent rules mean the saved ones are loaded, while an empty list means no corrections at all.
  std::vector<PersonalCorrections::Rule> ruleList =
      rules ? std::move(*rules) : PersonalCorrections::load(SettingsStore::standard());
  if (windows && windows->anyWindowStarted)
    return done(fromWindows(recording, roster, *windows, ruleList));
  if (!wholeTrack)
    return done(Outcome<Transcript>::failure(BuildError(BuildError::Code::notConfigured)));

  struct Both {
    std::optional<Outcome<Segments>> mine, theirs;
  };
  // Shared by the two track callbacks, which may run after build has returned.
  auto both = std::make_shared<Both>();
  // Called after each track: the first call finds the other side missing and returns, so either
  // may finish first. One failed track is treated as empty.
  auto settle = [both, recording, roster, ruleList, done] {
    if (!both->mine || !both->theirs)
      return;
    const Outcome<Segments>& mine = *both->mine;
    const Outcome<Segments>& theirs = *both->theirs;
    if (!mine.ok() && !theirs.ok())
      return done(Outcome<Transcript>::failure(mine.error()));
    if (!mine.ok())
      logTranscriptLine("your track could not be transcribed, building from theirs: " +
                        ErrorText::of(mine.error()));
    if (!theirs.ok())
      logTranscriptLine("their track could not be transcribed, building from yours: " +
                        ErrorText::of(theirs.error()));
    Segments yours = mine.ok() ? mine.value() : Segments{};
    Segments others = theirs.ok() ? theirs.value() : Segments{};
    if (yours.empty() && others.empty())
      return done(Outcome<Transcript>::failure(BuildError(BuildError::Code::bothTracksEmpty)));
    if (!recording.micEchoCancelled)
      yours = trimEcho(yours, others);
    done(Outcome<Transcript>::success(assemble(yours, others, roster, ruleList, {})));
  };
  wholeTrack(recording.micURL, [both, settle](Outcome<Segments> o) {
    both->mine = std::move(o);
    settle();
  });
  wholeTrack(recording.systemURL, [both, settle](Outcome<Segments> o) {
    both->theirs = std::move(o);
    settle();
  });
}

Segments trimEcho(const Segments& yours, const Segments& theirs) {
  Segments out;
  for (const MeetingSegment& s : yours)
    if (auto kept = trimEchoSegment(s, theirs))
      out.push_back(std::move(*kept));
  return out;
}

// Compares the segment as a whole and then sentence by sentence, so an echoed sentence can go
// while your own words beside it stay.
std::optional<MeetingSegment> trimEchoSegment(const MeetingSegment& yours, const Segments& theirs) {
  std::vector<std::string> words = normWords(yours.text);
  if (words.size() < shortSentenceWords)
    return yours;
  std::vector<std::string> theirWords;
  // One second of slack on both ends: yours at 10 to 12 is compared with whatever of theirs
  // overlaps 9 to 13. Their words form one list, so an echo spread over several of their segments
  // still matches.
  for (const MeetingSegment& t : theirs)
    if (t.start < yours.end + 1 && t.end > yours.start - 1)
      for (std::string& w : normWords(t.text))
        theirWords.push_back(std::move(w));
  if (theirWords.empty())
    return yours;
  if (isEcho(words, theirWords)) {
    logTranscriptLine("dropped a line on your side that the other side said");
    return std::nullopt;
  }
  std::vector<std::string> pieces = sentences(yours.text);
  if (pieces.size() < 2)
    return yours;
  std::string joined;
  bool dropped = false;
  for (const std::string& sentence : pieces) {
    std::vector<std::string> sentenceWords = normWords(sentence);
    if (sentenceWords.size() >= shortSentenceWords && isEcho(sentenceWords, theirWords)) {
      dropped = true;
      continue;
    }
    joined += (joined.empty() ? "" : " ") + sentence;
  }
  // The original goes back untouched here, since rejoining can change the spacing: "Wait..." would
  // come out as "Wait. . .".
  if (!dropped)
    return yours;
  logTranscriptLine("trimmed an echoed sentence from your side");
  // Possible even though the whole segment passed: two four-word sentences they said in the
  // opposite order score 4 of 8 together, but 4 of 4 each.
  if (joined.empty())
    return std::nullopt;
  MeetingSegment trimmed = yours;
  trimmed.text = joined;
  return trimmed;
}

// Length of the longest common subsequence: words must keep their order but may have others
// between them. "we ship on monday" against "so we ship monday" gives 3. Two rows are enough, as
// each cell needs only the row above and the cell to its left.
int commonWordCount(const std::vector<std::string>& a, const std::vector<std::string>& b) {
  std::vector<int> previous(b.size() + 1, 0), current(b.size() + 1, 0);
  for (const std::string& word : a) {
    for (size_t j = 1; j <= b.size(); ++j)
      current[j] = word == b[j - 1] ? previous[j - 1] + 1 : std::max(current[j - 1], previous[j]);
    // The finished row is now in previous, which is why the result is read from there.
    std::swap(previous, current);
  }
  return previous[b.size()];
}

// Each mark ends a sentence and stays with it, and text after the last mark counts too: "Yes. Go
// on" gives "Yes." and "Go on".
std::vector<std::string> sentences(const std::string& text) {
  std::vector<std::string> out;
  std::string piece;
  auto close = [&] {
    std::string trimmed = trimmedSpacesAndTabs(piece);
    if (!trimmed.empty())
      out.push_back(trimmed);
    piece.clear();
  };
  for (char c : text) {
    piece += c;
    if (c == '.' || c == '!' || c == '?')
      close();
  }
  close();
  return out;
}

Transcript assemble(const Segments& yours, const Segments& theirs, const Roster& roster,
                    const std::vector<PersonalCorrections::Rule>& rules,
                    const std::vector<double>& gaps) {
  Transcript transcript;
  auto add = [&](const Segments& segments, Speaker speaker) {
    for (const MeetingSegment& s : segments)
      transcript.lines.push_back(
          {speaker, s.start, s.end,
           rules.empty() ? s.text : PersonalCorrections::apply(s.text, rules)});
  };
  add(yours, Speaker::you);
  add(theirs, Speaker::them);
  // Stable, so when both sides start at the same moment your line, added first, stays first.
  std::stable_sort(transcript.lines.begin(), transcript.lines.end(),
                   [](const Line& a, const Line& b) { return a.start < b.start; });
  // Their track is not split by person, so it gets a name only when there is a single other
  // participant whose name was read with confidence.
  std::optional<std::string> label;
  if (roster.others.size() == 1 &&
      roster.confident.contains(UnicodeText::lowercased(roster.others.front())))
    label = roster.others.front();
  transcript.text =
      participantsHeader(roster.others) + render(mergeLines(transcript.lines), label, gaps);
  // Counted on the segments, so corrections that join or split words do not change the numbers.
  transcript.yourWords = wordCount(yours);
  transcript.theirWords = wordCount(theirs);
  return transcript;
}

std::string participantsHeader(const std::vector<std::string>& others) {
  if (others.empty())
    return {};
  std::string out = "With: You";
  for (const std::string& name : others)
    out += ", " + name;
  return out + "\n\n";
}

std::vector<Line> mergeLines(const std::vector<Line>& lines) {
  std::vector<Line> out;
  for (const Line& line : lines) {
    // The pause is measured from the end of the merged run: after an end at 10.0, a start at 11.5
    // joins and one at 12.0 does not. A line of the other speaker in between also ends the run.
    if (!out.empty() && out.back().speaker == line.speaker && line.start - out.back().end < 2.0) {
      out.back().text += " " + line.text;
      out.back().end = line.end;
      continue;
    }
    out.push_back(line);
  }
  return out;
}

std::string render(const std::vector<Line>& lines, const std::optional<std::string>& theirLabel,
                   const std::vector<double>& gaps) {
  std::vector<std::pair<double, std::string>> entries;
  for (const Line& line : lines) {
    std::string speaker = line.speaker == Speaker::you
                              ? "\U0001F64B You"
                              : "\U0001F465 " + theirLabel.value_or("Them");
    entries.emplace_back(line.start, stamp(line.start) + " " + speaker + ": " + line.text);
  }
  // Added after the lines, so the stable sort puts a note behind a line with the same start.
  for (double offset : gaps)
    entries.emplace_back(offset, stamp(offset) + " (About " + std::string("30") +
                                     " seconds here could not be transcribed.)");
  std::stable_sort(entries.begin(), entries.end(),
                   [](const auto& a, const auto& b) { return a.first < b.first; });
  std::string out;
  for (const auto& [key, text] : entries)
    out += (out.empty() ? "" : "\n\n") + text;
  return out;
}

int wordCount(const Segments& segments) {
  int count = 0;
  for (const MeetingSegment& s : segments) {
    std::string piece;
    // The extra space closes the last word. Repeated spaces give empty pieces, which add 0.
    for (char c : s.text + " ") {
      if (c != ' ') {
        piece += c;
        continue;
      }
      count += piece.empty() ? 0 : 1;
      piece.clear();
    }
  }
  return count;
}

} // namespace orv::MeetingTranscriptBuilder
