/*
 * Takes a snapshot of the model's state at construction; the first test that holds decides, and
 * otherwise kind stays none.
 */
#include "app/notch/NotchTakePhase.h"

#include "app/dictation/take/FloatingPanelViewModel.h"

namespace orv {

NotchTakePhase::NotchTakePhase(const FloatingPanelViewModel& model) {
  if (model.styleQuestion.get().has_value())
    kind = Kind::style;
  else if (model.draft.get().has_value() && !model.draft->empty()) {
    kind = Kind::draft;
    draftText = *model.draft;
  } else if (model.isDrafting)
    kind = Kind::writing;
}

} // namespace orv
