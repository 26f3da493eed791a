// The notice beside a take while the speech model is not ready names the model's state in its
// title and what the take will hear in its two lines; text cut short by the card's button or its
// second line would hide exactly that.
#include "app/dictation/transcription/SpeechModelStatus.h"
#include "app/notices/views/NoticeCardView.h"
#include "app/testkit/XvfbSession.h"

#include <gtest/gtest.h>

namespace orv {
namespace {

using Phase = WhisperModelStore::Phase;

TEST(SpeechModelNotice, EveryStateFitsTheNoticeTitleWhole) {
  testing::XvfbSession::ensure();
  const Phase phases[] = {Phase::idle(),
                          Phase::loading(),
                          Phase::downloading(1.0),
                          Phase::failed(WhisperModelFailure::download),
                          Phase::failed(WhisperModelFailure::diskFull),
                          Phase::failed(WhisperModelFailure::load)};
  NoticeCardView card({});
  for (const Phase& phase : phases) {
    const std::string line = SpeechModelStatus::shortLine(phase);
    card.setContent(NoticeCardView::Content{Sticker::mic, "waveform", line,
                                            SpeechModelStatus::noticeDetail,
                                            SpeechModelStatus::noticeButton});
    EXPECT_TRUE(card.titleFits()) << line;
  }
}

// Spanish without its model, English alone, and an English-only model: each notice is whole.
TEST(SpeechModelNotice, ATakesNoticeIsWholeInTheCard) {
  testing::XvfbSession::ensure();
  struct Row {
    const char* code;
    const char* language;
    Phase phase;
    const char* variant;
    const char* title;
    const char* detail; // "" for no notice
  } rows[] = {
      {"es", "Spanish", Phase::failed(WhisperModelFailure::download), "base",
       "Model download failed", "Spanish needs Whisper \"base\": until then, US English only."},
      {"es", "Spanish", Phase::downloading(0.4), "base", "Model download, 40%",
       "Spanish needs Whisper \"base\": until then, US English only."},
      {"pt", "Portuguese", Phase::loading(), "small", "Speech model loading",
       "Portuguese needs Whisper \"small\": until then, US English only."},
      {"en", "English", Phase::idle(), "base", "Speech model not ready",
       SpeechModelStatus::noticeDetail},
      {"es", "Spanish", Phase::ready(), "base.en", "Needs another model",
       "\"base.en\" hears English only, never Spanish."},
      {"en", "English", Phase::ready(), "base", "", ""},
      {"es", "Spanish", Phase::ready(), "base", "", ""},
  };
  NoticeCardView card({});
  for (const Row& row : rows) {
    SCOPED_TRACE(std::string(row.language) + " " + row.variant);
    const auto notice =
        SpeechModelStatus::takeNotice(row.code, row.language, row.phase, row.variant);
    ASSERT_EQ(notice.has_value(), *row.detail != 0);
    if (!notice)
      continue;
    EXPECT_EQ(notice->title, row.title);
    EXPECT_EQ(notice->detail, row.detail);
    card.setContent(NoticeCardView::Content{Sticker::mic, "waveform", notice->title, notice->detail,
                                            SpeechModelStatus::noticeButton});
    EXPECT_TRUE(card.titleFits()) << notice->title;
    EXPECT_TRUE(card.detailFits()) << notice->detail;
  }
}

} // namespace
} // namespace orv
