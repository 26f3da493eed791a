#include "app/account/views/AppIconImage.h"

#include <QGuiApplication>
#include <QIcon>
#include <QPixmap>

namespace orv {

std::optional<QImage> appIconImage() {
  QImage resource(QStringLiteral(":/AppIcon"));
  if (!resource.isNull())
    return resource;
  QIcon icon = QGuiApplication::windowIcon();
  if (icon.isNull())
    return std::nullopt;
  QList<QSize> sizes = icon.availableSizes();
  QSize best = sizes.isEmpty() ? QSize(256, 256) : sizes.last();
  QImage image = icon.pixmap(best).toImage();
  if (image.width() > 0)
    return image;
  return std::nullopt;
}

} // namespace orv
