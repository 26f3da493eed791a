#pragma once

#include "base/Binding.h"

#include <QWidget>

namespace orv {

// An empty widget laid behind a share button that hands itself to `anchor` on the next turn
// of the event loop, so the share menu can open beside the button.
class ShareButtonAnchor : public QWidget {
public:
  ShareButtonAnchor(Binding<QWidget*> anchor, QWidget* parent);
};

} // namespace orv
