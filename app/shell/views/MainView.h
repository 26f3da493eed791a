#pragma once

#include "app/shell/views/PlaceholderScreen.h"

namespace orv {

class AppState;

// The main window's content (sidebar, sections, note library).
class MainView final : public PlaceholderScreen {
  Q_OBJECT
public:
  explicit MainView(AppState& state, QWidget* parent = nullptr);
};

} // namespace orv
