// Feeds arbitrary bytes to the readers of language-model answers: the chat completion body,
// the tidied text, the extracted actions and the meeting analysis records. None may crash,
// hang or touch memory it does not own, and every action kept has a title.
#include "base/StrictJson.h"
#include "common/MeetingAnalyseResponse.h"
#include "common/MeetingFinaliseResponse.h"
#include "common/MeetingInsightsResponse.h"
#include "common/MeetingQuestionsResponse.h"
#include "server/ModelAnswers.h"

#include <cstdint>
#include <cstdlib>
#include <string_view>

using namespace orv;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view answer(reinterpret_cast<const char*>(data), size);
  if (auto content = ModelAnswers::chatContent(answer))
    ModelAnswers::enhancement(*content);
  ModelAnswers::enhancement(answer);
  for (const auto& fields : ModelAnswers::actionFields(answer, 7)) {
    auto parsed = parseJson(fields);
    if (!parsed || !parsed->contains("title"))
      std::abort(); // an action without its title
  }
  decodeJson<MeetingAnalyseResponse>(answer);
  decodeJson<MeetingInsightsResponse>(answer);
  decodeJson<MeetingQuestionsResponse>(answer);
  decodeJson<MeetingFinaliseResponse>(answer);
  return 0;
}
