// Feeds arbitrary bytes to the person style clean-up and the body of a dictation: none may
// crash, hang or touch memory it does not own. The input is a model reply and a dictation,
// apart at the first NUL; the person's samples are fixed, and the habits are also learnt from
// the input itself.
#include "app/styles/text/PersonCleanup.h"
#include "app/styles/text/PersonOpeners.h"
#include "app/styles/text/PersonStyleHabits.h"
#include "app/styles/text/WhatsAppExportParser.h"

#include <cstdint>
#include <string_view>

using namespace orv;
using namespace orv::OnDeviceStyler;

namespace {

const PersonStyle& fixtureStyle() {
  static const PersonStyle style = [] {
    PersonStyle s{"6F9619FF-8B86-D011-B42D-00C04FC964FF", "Sam Hill", {}, {}};
    for (const char* text :
         {"Hey Jo!\nHope you're well!\nRunning late \U0001F602\nCheers,\nSam",
          "Morning!\nThe van & the trailer... any thoughts? \U0001F914\nCheers,\nSam",
          "Hey!\nI look forward to hearing your thoughts \U0001F44D\U0001F3FD\nTa\nsam",
          "just to let you know, u're on at 5 as we speak. Thx mate"})
      s.samples.push_back({text, PersonStyle::Sample::Source::export_, {}});
    return s;
  }();
  return style;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  const size_t cut = input.find('\0');
  const std::string_view reply = input.substr(0, cut);
  const std::string_view dictated = cut == std::string_view::npos ? input : input.substr(cut + 1);

  const PersonStyle& style = fixtureStyle();
  static const PersonStyleHabits habits = PersonStyleHabits::init(style);
  const std::string addressee = personAddressee(dictated).value_or("");
  const std::string body = personBody(dictated, addressee, habits);
  cleanPersonOutput(reply, style, "Alex", habits, body, addressee);

  const PersonStyleHabits learnt = PersonStyleHabits::learn({std::string(reply), body}, "Jo");
  learnt.chips();
  cleanPersonOutput(dictated, style, "", learnt, reply, "Jo");
  WhatsAppExportParser::parse(input);
  return 0;
}
