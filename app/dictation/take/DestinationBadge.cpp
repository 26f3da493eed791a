/*
 * Supplies the layout room and the spoken label for a take's destination badge.
 */
#include "app/dictation/take/DestinationBadge.h"

namespace orv {

double DestinationBadge::reservedWidth(const std::optional<Model>& model) {
  return model ? 68 : 0;
}

double DestinationBadge::reservedHeight(const std::optional<Model>& model) {
  return model ? 64 : 0;
}

std::string DestinationBadge::accessibilityLabel(const Model& model) {
  // The test is for presence, not content: a host that is set is used even when an app name is
  // there too.
  const std::string name = model.host ? *model.host : model.appName ? *model.appName : "app";
  return "Dictating into " + name + ", " + model.toneLabel + " style";
}

} // namespace orv
