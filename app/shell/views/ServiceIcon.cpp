/*
 * Paints one integration's icon: each repaint looks the plugin's id up in the asset table and
 * scales the picture found into a centred square, or draws the plugin's symbol in that square when
 * there is none. The plugin must not be null, since painting dereferences it.
 */
#include "app/shell/views/ServiceIcon.h"

#include "app/dictation/destination/AssetImages.h"
#include "app/dictation/take/views/SymbolGlyph.h"
#include "app/integrations/IntegrationPlugin.h"
#include "app/design/AppColor.h"
#include "app/shell/ConnectedAppsPageText.h"
#include "app/design/views/QtTokens.h"

#include <QPainter>

#include <cmath>

namespace orv {

ServiceIcon::ServiceIcon(std::shared_ptr<IntegrationPlugin> plugin, double size, QWidget* parent)
    : QWidget(parent), plugin_(std::move(plugin)), size_(size) {
  // Rounded up so a fractional size still fits: 22.5 gives a 23 pixel side, and paintEvent then
  // insets its box by 0.25.
  const int side = static_cast<int>(std::ceil(size));
  setFixedSize(side, side);
  setAccessibleName(QString());
  setAttribute(Qt::WA_TransparentForMouseEvents);
}

QImage ServiceIcon::assetImage() const {
  const auto& assets = serviceIconAssets();
  const auto found = assets.find(plugin_->id());
  return found == assets.end() ? QImage() : AssetImages::image(found->second);
}

void ServiceIcon::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  const QRectF box((width() - size_) / 2, (height() - size_) / 2, size_, size_);
  const QImage image = assetImage();
  if (!image.isNull()) {
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.drawImage(box, image);
    return;
  }
  SymbolGlyph::draw(painter, plugin_->iconName(), box, glyphPoints(), QFont::Normal,
                    toQColor(AppColor::textSecondary));
}

} // namespace orv
