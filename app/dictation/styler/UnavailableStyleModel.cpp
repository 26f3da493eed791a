/*
 * Reports the stored reason and fails both kinds of model call. The callbacks run on the caller's
 * thread before the method returns, so a caller must not hold a lock that its callback also takes.
 */
#include "app/dictation/styler/UnavailableStyleModel.h"

#include "platform/llm/LocalModelError.h"

namespace orv {

void UnavailableStyleModel::unavailableReason(Availability done) {
  done(reason_);
}

void UnavailableStyleModel::respond(const std::string&, const std::string&, long, Cancellable,
                                    Answer<std::string> done) {
  done(Outcome<std::string>::failure(LocalModelError(LocalModelError::Code::cancelled)));
}

void UnavailableStyleModel::generate(const std::string&, const std::string&,
                                     OnDeviceStyler::OutputShape, long, Cancellable,
                                     Answer<OnDeviceStyler::StructuredAnswer> done) {
  done(Outcome<OnDeviceStyler::StructuredAnswer>::failure(
      LocalModelError(LocalModelError::Code::cancelled)));
}

} // namespace orv
