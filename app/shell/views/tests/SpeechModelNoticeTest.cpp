// The notice beside a take while the speech model is not ready names the model's state in its
// title; a title cut short by the card's button would hide exactly that.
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

} // namespace
} // namespace orv
