#pragma once

#include <QImage>
#include <optional>

namespace orv {

// The application's icon: the resource ":/AppIcon", else the application window icon when it
// is wider than 0, else nothing.
std::optional<QImage> appIconImage();

} // namespace orv
