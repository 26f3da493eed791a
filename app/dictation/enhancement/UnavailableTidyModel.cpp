/*
 * Answers a tidy call at once, on the calling thread, with a cancelled model error, and reads none
 * of its other arguments.
 */
#include "app/dictation/enhancement/UnavailableTidyModel.h"

#include "platform/llm/LocalModelError.h"

namespace orv {

void UnavailableTidyModel::tidy(const std::string&, const std::vector<std::string>&, bool,
                                Cancellable,
                                std::function<void(Outcome<TidyProvider::Output>)> done) {
  done(Outcome<TidyProvider::Output>::failure(LocalModelError(LocalModelError::Code::cancelled)));
}

} // namespace orv
