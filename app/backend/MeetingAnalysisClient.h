#pragma once

#include "app/backend/APIClient.h"
#include "common/MeetingAnalyseRequest.h"
#include "common/MeetingAnalyseResponse.h"
#include "common/MeetingFinaliseRequest.h"
#include "common/MeetingFinaliseResponse.h"
#include "common/MeetingInsightsRequest.h"
#include "common/MeetingInsightsResponse.h"
#include "common/MeetingLiveError.h"
#include "common/MeetingQuestionsRequest.h"
#include "common/MeetingQuestionsResponse.h"

#include <optional>
#include <string>

namespace orv {

// The four analysis calls of a live meeting, each a POST to "/api/meetings/<session>/<name>"
// with its own time-out. Status failures come back as MeetingLiveError::backend; decoding,
// address and transport failures come back unchanged.
class MeetingAnalysisClient {
public:
  explicit MeetingAnalysisClient(APIClient& apiClient) : apiClient(apiClient) {}

  Cancellable analyse(MeetingAnalyseRequest request,
                      APIClient::Completion<MeetingAnalyseResponse> done); // 20 s
  Cancellable insights(MeetingInsightsRequest request,
                       APIClient::Completion<MeetingInsightsResponse> done); // 20 s
  Cancellable questions(MeetingQuestionsRequest request,
                        APIClient::Completion<MeetingQuestionsResponse> done); // 45 s
  Cancellable finalise(MeetingFinaliseRequest request,
                       APIClient::Completion<MeetingFinaliseResponse> done); // 90 s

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
