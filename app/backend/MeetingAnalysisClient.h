#pragma once

#include "app/backend/APIClient.h"
#include "common/MeetingAnalysisClienting.h"
#include "common/MeetingLiveError.h"

#include <optional>
#include <string>

namespace orv {

// The four analysis calls of a live meeting, each a POST to "/api/meetings/<session>/<name>"
// with its own time-out. Status failures come back as MeetingLiveError::backend; decoding,
// address and transport failures come back unchanged.
class MeetingAnalysisClient final : public MeetingAnalysisClienting {
public:
  explicit MeetingAnalysisClient(APIClient& apiClient) : apiClient(apiClient) {}

  Cancellable analyse(MeetingAnalyseRequest request,
                      Completion<MeetingAnalyseResponse> done) override; // 20 s
  Cancellable insights(MeetingInsightsRequest request,
                       Completion<MeetingInsightsResponse> done) override; // 20 s
  Cancellable questions(MeetingQuestionsRequest request,
                        Completion<MeetingQuestionsResponse> done) override; // 45 s
  Cancellable finalise(MeetingFinaliseRequest request,
                       Completion<MeetingFinaliseResponse> done) override; // 90 s

  // Keeps ASCII letters, digits, "-" and "_"; every other byte of the UTF-8 text as "%XX".
  // Nothing for an empty or malformed identifier.
  static std::optional<std::string> encodedSessionID(const std::string& sessionID);
  // The failure a meeting caller receives for a failure of the client.
  static std::exception_ptr reported(std::exception_ptr failure);

  APIClient& apiClient;

private:
  template <class Request, class Reply>
  Cancellable send(const char* name, double timeout, Request request,
                   APIClient::Completion<Reply> done) {
    auto encoded = encodedSessionID(request.sessionID);
    if (!encoded) {
      apiClient.backgroundExecutor().post([done = std::move(done)] {
        done(Outcome<Reply>::failure(MeetingLiveError::backend(0, "Invalid meeting session ID.")));
      });
      return {};
    }
    return apiClient.post<Reply>(
        "/api/meetings/" + *encoded + "/" + name, std::move(request),
        [done = std::move(done)](Outcome<Reply> r) {
          done(r.ok() ? std::move(r) : Outcome<Reply>::failure(reported(r.error())));
        },
        true, timeout);
  }
};

} // namespace orv
