#include "app/shell/views/MainView.h"

#include "app/shell/AppState.h"

namespace orv {

namespace {
QString detailFor(const AppState& state) {
  if (!state.user())
    return "Signed in. The account could not be reached; notes appear once it answers.";
  auto name = state.user()->name.value_or(state.user()->email);
  return QString("Signed in as %1 · %2 notes")
      .arg(QString::fromStdString(name))
      .arg(qulonglong(state.notes().size()));
}
} // namespace

MainView::MainView(AppState& state, QWidget* parent)
    : PlaceholderScreen("Main window", detailFor(state), parent) {}

} // namespace orv
