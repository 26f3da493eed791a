#include "app/dictation/learned/views/LearnedPanel.h"

namespace orv {

LearnedPanel::LearnedPanel(QWidget* parent) : TransparentPanel(parent) {}

} // namespace orv
