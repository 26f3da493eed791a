#pragma once

#include "app/dictation/enhancement/OnDeviceTidyModel.h"

#include <memory>

namespace orv {

class LocalModelClient;

// The tidy model over the local language model server: same availability words and per-take
// probe as the style model. Each call stands alone; the title is a second turn that resends the
// conversation so far. Sampling is greedy and the answer has no token limit of its own.
class FoundationModelTidy final : public OnDeviceTidyModel {
public:
  static constexpr const char* titleQuestion =
      "Now write a concise, specific title of 2 to 5 words, in title case, for that "
      "transcription, naming its main topic. Return only the title.";

  explicit FoundationModelTidy(std::shared_ptr<LocalModelClient> client);
  void unavailableReason(Availability done) override;
  void tidy(const std::string& text, const std::vector<std::string>& terms, bool wantsTitle,
            Cancellable cancelled,
            std::function<void(Outcome<TidyProvider::Output>)> done) override;

  // The tidy instructions, with the speaker's canonical spellings when there are any.
  static std::string instructions(const std::vector<std::string>& terms);
  // The user message: the text, without transcription tags of its own, between the tags.
  static std::string prompt(const std::string& text);

private:
  std::shared_ptr<LocalModelClient> client_;
};

} // namespace orv
