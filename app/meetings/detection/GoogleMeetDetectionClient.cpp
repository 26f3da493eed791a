#include "app/meetings/detection/GoogleMeetDetectionClient.h"

namespace orv {

GoogleMeetDetectionClient::GoogleMeetDetectionClient(Executor& main) : main_(main) {}

void GoogleMeetDetectionClient::readUntracked(TrustReply done) {
  main_.post([done = std::move(done)] { done(false); });
}

void GoogleMeetDetectionClient::browserHost(int, HostReply done) {
  main_.post([done = std::move(done)] { done(std::nullopt); });
}

void GoogleMeetDetectionClient::codingWords(std::int32_t, WordsReply done) {
  main_.post([done = std::move(done)] { done({}); });
}

} // namespace orv
