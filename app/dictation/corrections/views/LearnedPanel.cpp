/*
 * Passes the parent widget on to the transparent base and adds nothing.
 */
#include "app/dictation/corrections/views/LearnedPanel.h"

namespace orv {

LearnedPanel::LearnedPanel(QWidget* parent) : TransparentPanel(parent) {}

} // namespace orv
