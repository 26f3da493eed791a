/*
 * Drives dictation timelines and the trace log on a manual clock and compares the text that
 * reaches the file. A timeline gathers stamps, the armed values and a format outcome, and writes
 * one summary line when it has what it waits for; a failed request gets a line of its own. Writes
 * are queued, so the tests read the file through `contents()`, which runs pending work first. The
 * current timeline is static state that outlives a fixture, so tests that set it put it back to
 * null.
 */
#include "app/dictation/transcription/TraceLog.h"
#include "app/dictation/testing/DictationTestSupport.h"
#include "app/dictation/transcription/DictationTimeline.h"
#include "app/dictation/transcription/TracedError.h"
#include "base/AtomicFile.h"
#include "base/ManualClock.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

namespace orv {
namespace {
namespace fs = std::filesystem;
using Stamp = DictationTimeline::Stamp;

// A trace log in a test folder whose writes and delayed work run on the manual clock.
struct TraceFixture {
  ManualClock clock;
  // The clock is a member, so the shared pointer gets a deleter that does nothing. The fixture
  // must therefore outlive whatever uses this queue.
  std::shared_ptr<ManualClock> queue = std::shared_ptr<ManualClock>(&clock, [](auto*) {});
  fs::path file = test::tempFolder("trace") / "cmdfn-trace.log";
  // Stays below the clock, queue and file, because its initialiser reads all three.
  TraceLog log{[path = file] { return std::optional<fs::path>(path); }, queue, clock};

  TraceFixture() {
    // 2026-03-07T09:15:02Z
    clock.setWallNow(std::chrono::system_clock::from_time_t(1772874902));
  }
  DictationTimeline::Environment env() { return {clock, clock, log}; }
  // Gives "" when the file does not exist, so an empty result also stands for nothing written yet.
  std::string contents() {
    clock.runPending();
    return readWholeFile(file).value_or("");
  }
};

TEST(TraceLogTest, LineFormats) {
  struct Case {
    const char* name;
    std::function<void(TraceFixture&)> write;
    std::string line;
  };
  const std::vector<Case> cases = {
      {"summary with extra, format, stamps and keyup",
       [](TraceFixture& f) {
         // Stamps count from the creation of the timeline: release is 500 + 12 = 512, final is 512
         // + 300 = 812, and paste falls on the same 812. keyup=12 is the time from key-up at 500
         // to release at 512.
         auto t = DictationTimeline::create(f.env());
         t->mark(Stamp::keydown);
         f.clock.advance(std::chrono::milliseconds(500));
         t->markKeyUp();
         f.clock.advance(std::chrono::milliseconds(12));
         t->mark(Stamp::release);
         f.clock.advance(std::chrono::milliseconds(300));
         t->mark(Stamp::final);
         t->markFormatPending();
         // The values come out as path, took, audio, bytes and race, then the extra text
         // unchanged. The 640 is printed as given and not worked out from the stamps.
         t->arm({"file", 640, 3, 48000, "whisper", "engine=whisper"});
         t->setFormat("disabled");
         t->mark(Stamp::paste);
       },
       "2026-03-07T09:15:02Z transcribe path=file took=640ms audio=3s bytes=48000 race=whisper "
       "engine=whisper format=disabled keydown=0 release=512 final=812 paste=812 keyup=12\n"},
      {"stamps in enumeration order, keyup never negative",
       [](TraceFixture& f) {
         // Key-up comes at 45, after release at 40, so the difference of -5 is shown as 0. Paste
         // is stamped first here but printed last.
         auto t = DictationTimeline::create(f.env());
         f.clock.advance(std::chrono::milliseconds(40));
         t->mark(Stamp::paste);
         t->mark(Stamp::release);
         f.clock.advance(std::chrono::milliseconds(5));
         t->markKeyUp();
         t->mark(Stamp::keydown);
         t->mark(Stamp::keydown); // the first value stays
         // The empty extra text leaves no second space behind, and with no format outcome the line
         // has no format field.
         t->arm({"stream", 7, 0, 0, "live", ""});
       },
       "2026-03-07T09:15:02Z transcribe path=stream took=7ms audio=0s bytes=0 race=live "
       "keydown=45 release=40 paste=40 keyup=0\n"},
      {"URL-loading failure carries its code",
       [](TraceFixture& f) {
         traceRequestFailure("enhance-retry",
                             TracedError::of(TransportError{TransportError::Code::timedOut, ""}),
                             f.log);
       },
       "2026-03-07T09:15:02Z enhance-retry error=URLError urlcode=-1001\n"},
      {"other failures have no code",
       [](TraceFixture& f) {
         // The status 500 does not reach the line; the error's type name is all that is recorded.
         traceRequestFailure("cleanup-failed", TracedError::of(NetworkError::serverError(500)),
                             f.log);
       },
       "2026-03-07T09:15:02Z cleanup-failed error=NetworkError\n"},
  };
  for (const auto& c : cases) {
    TraceFixture f;
    c.write(f);
    EXPECT_EQ(f.contents(), c.line) << c.name;
  }
}

TEST(TraceLogTest, WriteOrders) {
  struct Case {
    const char* name;
    std::function<void(TraceFixture&, DictationTimeline&)> run;
    std::string expectedTail; // the summary's ending, or "" for no line at all
  };
  const DictationTimeline::Armed armed{"file", 100, 2, 10, "r", ""};
  const std::vector<Case> cases = {
      {"pasted before arming: written at arming, with paste",
       [&](TraceFixture& f, DictationTimeline& t) {
         f.clock.advance(std::chrono::milliseconds(20));
         t.mark(Stamp::paste);
         // A paste alone writes nothing, as the values for the line arrive only with the arming.
         EXPECT_EQ(f.contents(), "");
         t.arm(armed);
         EXPECT_NE(f.contents(), "");
       },
       "race=r keydown=0 paste=20\n"},
      {"armed and never pasted: written a second later, without paste",
       [&](TraceFixture& f, DictationTimeline& t) {
         t.arm(armed);
         // The wait for a paste is exactly 1000 ms: nothing at 999, the line one millisecond
         // later.
         f.clock.advance(std::chrono::milliseconds(999));
         EXPECT_EQ(f.contents(), "");
         f.clock.advance(std::chrono::milliseconds(1));
       },
       "race=r keydown=0\n"},
      {"format pending at paste: waits for the outcome",
       [&](TraceFixture& f, DictationTimeline& t) {
         t.markFormatPending();
         t.arm(armed);
         t.mark(Stamp::paste);
         // Five seconds is far past the one-second wait for a paste, so it is the pending format
         // that holds the line back.
         f.clock.advance(seconds(5));
         EXPECT_EQ(f.contents(), "");
         t.setFormat("skip");
         t.setFormat("disabled"); // the first outcome wins
       },
       "race=r format=skip keydown=0 paste=0\n"},
      {"never armed: nothing",
       [&](TraceFixture& f, DictationTimeline& t) {
         t.mark(Stamp::paste);
         t.setFormat("disabled");
         f.clock.advance(seconds(5));
       },
       ""},
  };
  for (const auto& c : cases) {
    TraceFixture f;
    auto t = DictationTimeline::create(f.env());
    DictationTimeline::setCurrent(t);
    t->mark(Stamp::keydown);
    c.run(f, *t);
    // Goes past the one-second wait once more, so that a second line written late would show up in
    // the count below.
    f.clock.advance(seconds(2));
    std::string text = f.contents();
    if (c.expectedTail.empty()) {
      EXPECT_EQ(text, "") << c.name;
      // A timeline that wrote nothing is still the current one.
      EXPECT_EQ(DictationTimeline::current(), t) << c.name;
      continue;
    }
    // Exactly one line, ending as expected; the timeline let go of `current`.
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 1) << c.name;
    EXPECT_TRUE(text.ends_with(c.expectedTail)) << c.name << ": " << text;
    EXPECT_EQ(DictationTimeline::current(), nullptr) << c.name;
  }
  // The last case never writes, so its timeline is still current here and would otherwise be left
  // for later tests.
  DictationTimeline::setCurrent(nullptr);
}

TEST(TraceLogTest, WritingClearsOnlyItsOwnCurrentTimeline) {
  TraceFixture f;
  auto older = DictationTimeline::create(f.env());
  auto newer = DictationTimeline::create(f.env());
  DictationTimeline::setCurrent(newer);
  // Arming and a paste complete `older` while `newer` is current, so its finish must leave the
  // other's place alone.
  older->arm({"file", 1, 1, 1, "r", ""});
  older->mark(Stamp::paste);
  EXPECT_EQ(DictationTimeline::current(), newer);
  DictationTimeline::setCurrent(nullptr);
}

TEST(TraceLogTest, FileIsOwnerOnlyAndRecreatedWhenDeleted) {
  TraceFixture f;
  f.log.append("one\n");
  f.log.append("two\n");
  EXPECT_EQ(f.contents(), "one\ntwo\n");
  struct stat st {};
  ASSERT_EQ(::stat(f.file.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0600u);
  fs::remove(f.file);
  // The path must be opened anew: a handle kept from before the removal would go on writing to the
  // deleted file.
  f.log.append("three\n");
  EXPECT_EQ(f.contents(), "three\n");
  // The byte 0xFF cannot occur in UTF-8. The whole line is dropped, not just that byte.
  f.log.append(std::string("bad \xff text\n")); // not UTF-8: dropped
  EXPECT_EQ(f.contents(), "three\n");
}

TEST(TraceLogTest, UrlLoadingCodesTable) {
  // The numbers are those of Foundation's NSURLError codes. They are printed as `urlcode`, so
  // changing one changes what the trace says about a failure.
  EXPECT_EQ(urlLoadingErrorCode(TransportError::Code::timedOut), -1001);
  EXPECT_EQ(urlLoadingErrorCode(TransportError::Code::cancelled), -999);
  EXPECT_EQ(urlLoadingErrorCode(TransportError::Code::cannotFindHost), -1003);
  EXPECT_EQ(urlLoadingErrorCode(TransportError::Code::cannotConnectToHost), -1004);
  EXPECT_EQ(urlLoadingErrorCode(TransportError::Code::networkConnectionLost), -1005);
}

} // namespace
} // namespace orv
