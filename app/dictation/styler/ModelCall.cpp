/*
 * Packs one model request into work that can be started later and yields text for every shape.
 * Plain takes go to respond; the others go to generate, and their structured answer is turned into
 * text together with the dictation.
 */
#include "app/dictation/styler/ModelCall.h"

#include "app/dictation/text/StructuredText.h"

namespace orv::OnDeviceStyler {

TimedWork<std::string> modelCall(std::shared_ptr<OnDeviceStyleModel> model, OutputShape shape,
                                 std::string instructions, std::string prompt,
                                 long maximumResponseTokens, std::string dictation) {
  // Captured by copy because the work may run after modelCall has returned; the shared pointer
  // keeps the model alive until then.
  return [=](Cancellable cancelled, Resume<std::string> done) {
    if (shape == OutputShape::plain) {
      model->respond(instructions, prompt, maximumResponseTokens, cancelled, std::move(done));
      return;
    }
    model->generate(instructions, prompt, shape, maximumResponseTokens, cancelled,
                    [done, dictation](Outcome<StructuredAnswer> answer) {
                      // A failure is passed on with its error unchanged, and structuredText runs
                      // only on a successful answer.
                      if (!answer.ok())
                        return done(Outcome<std::string>::failure(answer.error()));
                      done(
                          Outcome<std::string>::success(structuredText(answer.value(), dictation)));
                    });
  };
}

} // namespace orv::OnDeviceStyler
