#pragma once

#include "base/Executor.h"
#include "base/Outcome.h"
#include "common/MeetingAnalyseRequest.h"
#include "common/MeetingAnalyseResponse.h"
#include "common/MeetingFinaliseRequest.h"
#include "common/MeetingFinaliseResponse.h"
#include "common/MeetingInsightsRequest.h"
#include "common/MeetingInsightsResponse.h"
#include "common/MeetingQuestionsRequest.h"
#include "common/MeetingQuestionsResponse.h"

#include <functional>

namespace orv {

// The backend's meeting analysis as the session engine sees it: one call per endpoint, each
// addressed by the body's own session ID. `done` may run on any thread; cancelling the returned
// handle abandons the call.
class MeetingAnalysisClienting {
public:
  template <class T> using Completion = std::function<void(Outcome<T>)>;

  virtual ~MeetingAnalysisClienting() = default;
  virtual Cancellable analyse(MeetingAnalyseRequest request,
                              Completion<MeetingAnalyseResponse> done) = 0;
  virtual Cancellable insights(MeetingInsightsRequest request,
                               Completion<MeetingInsightsResponse> done) = 0;
  virtual Cancellable questions(MeetingQuestionsRequest request,
                                Completion<MeetingQuestionsResponse> done) = 0;
  virtual Cancellable finalise(MeetingFinaliseRequest request,
                               Completion<MeetingFinaliseResponse> done) = 0;
};

} // namespace orv
