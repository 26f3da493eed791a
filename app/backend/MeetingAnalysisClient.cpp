/*
 * Each analysis call passes its path name, time-out in seconds and request to the shared send
 * template, which escapes the session identifier and posts. An identifier that cannot be escaped
 * stops the call before any request: the failure is posted to the background executor, so done
 * does not run inside the call. Failed replies go through reported first.
 */
#include "app/backend/MeetingAnalysisClient.h"

#include "base/Utf8.h"

namespace orv {

Cancellable MeetingAnalysisClient::analyse(MeetingAnalyseRequest request,
                                           Completion<MeetingAnalyseResponse> done) {
  return send("analyse", 20, std::move(request), std::move(done));
}

Cancellable MeetingAnalysisClient::insights(MeetingInsightsRequest request,
                                            Completion<MeetingInsightsResponse> done) {
  return send("insights", 20, std::move(request), std::move(done));
}

Cancellable MeetingAnalysisClient::questions(MeetingQuestionsRequest request,
                                             Completion<MeetingQuestionsResponse> done) {
  return send("questions", 45, std::move(request), std::move(done));
}

Cancellable MeetingAnalysisClient::finalise(MeetingFinaliseRequest request,
                                            Completion<MeetingFinaliseResponse> done) {
  return send("finalise", 90, std::move(request), std::move(done));
}

std::optional<std::string> MeetingAnalysisClient::encodedSessionID(const std::string& sessionID) {
  if (sessionID.empty() || !Utf8::isValid(sessionID))
    return std::nullopt;
  static const char* hex = "0123456789ABCDEF";
  std::string out;
  out.reserve(sessionID.size() * 3);
  // The byte must be unsigned: a negative char shifted right would index before the start of hex.
  // Example: "a/b" holds byte 0x2F, whose halves 2 and 15 give "a%2Fb".
  for (unsigned char c : sessionID) {
    bool keep = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                c == '-' || c == '_';
    if (keep) {
      out += char(c);
    } else {
      out += '%';
      out += hex[c >> 4];
      out += hex[c & 15];
    }
  }
  return out;
}

std::exception_ptr MeetingAnalysisClient::reported(std::exception_ptr failure) {
  try {
    std::rethrow_exception(failure);
  } catch (const NetworkError& e) {
    using K = NetworkError::Kind;
    switch (e.kind) {
    // These kinds carry their HTTP status in code, so it is passed on with the user-facing text.
    case K::clientError:
    case K::serverError:
    case K::serverFull:
    case K::unknown:
      return std::make_exception_ptr(MeetingLiveError::backend(e.code, e.description()));
    case K::apiError:
      return std::make_exception_ptr(MeetingLiveError::backend(0, e.text));
    // The factory for this kind leaves code at 0, so 401 is written out here.
    case K::unauthorized:
      return std::make_exception_ptr(MeetingLiveError::backend(401, e.description()));
    default:
      return failure;
    }
  } catch (...) {
    return failure;
  }
}

} // namespace orv
