// A window take through the manager with the real enhancement service in front of a recording
// backend on 127.0.0.1.
#include "app/dictation/enhancement/tests/EnhancementFixture.h"
#include "app/dictation/take/tests/TakeTestSupport.h"

#include <gtest/gtest.h>

namespace orv {
namespace {

// Adds nothing to the fixture; the derived class gives these tests a suite name of their own.
class WindowTakeEnhancementTest : public test::EnhancementTest {};

// The scripted recogniser supplies the raw text, which then goes to the backend. The reply fills
// the enhanced text and the title, while the transcript stays as recognised.
TEST_F(WindowTakeEnhancementTest, AWindowTakeCarriesTheBackendsTextAndTitle) {
  server.replyAlways(enhanced("Hello, world.", "Greeting"));
  test::ManagerBench b(voice.get());
  b.transcribe(DictationSurface::window);
  ASSERT_TRUE(b.fileAnswers("hello world"));
  ASSERT_TRUE(b.finished());
  ASSERT_TRUE(b.result->ok());
  const TranscriptionResult& r = b.result->value();
  EXPECT_EQ(r.transcript, "hello world");
  EXPECT_EQ(r.enhancedText, std::optional<std::string>("Hello, world."));
  EXPECT_EQ(r.title, std::optional<std::string>("Greeting"));
  // Has to hold before the first request is indexed below, and shows that one take sends one
  // request.
  ASSERT_EQ(server.count(), 1u);
  EXPECT_NE(server.requests()[0].target.find("/api/enhance"), std::string::npos);
  EXPECT_EQ(sentBodies()[0]["text"], "hello world");
}

TEST_F(WindowTakeEnhancementTest, ABackendFailureKeepsTheRawTranscript) {
  // An error status fails only the enhancement: the take still succeeds, with its transcript and
  // no enhanced text.
  server.replyAlways({400, R"({"error":"bad"})"});
  test::ManagerBench b(voice.get());
  b.transcribe(DictationSurface::window);
  ASSERT_TRUE(b.fileAnswers("hello world"));
  ASSERT_TRUE(b.finished());
  ASSERT_TRUE(b.result->ok());
  EXPECT_EQ(b.result->value().transcript, "hello world");
  EXPECT_EQ(b.result->value().enhancedText, std::nullopt);
}

} // namespace
} // namespace orv
