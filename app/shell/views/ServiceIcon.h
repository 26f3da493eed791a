#pragma once

#include <QImage>
#include <QWidget>
#include <memory>

namespace orv {

class IntegrationPlugin;

// The square icon of one integration: the application's own picture of the service, else the
// plugin's symbol at half the size in the secondary text colour. Hidden from screen readers.
class ServiceIcon : public QWidget {
  Q_OBJECT
public:
  ServiceIcon(std::shared_ptr<IntegrationPlugin> plugin, double size, QWidget* parent = nullptr);

  // The picture drawn; a null image when the symbol stands in.
  QImage assetImage() const;
  // The symbol's font size when it stands in.
  double glyphPoints() const { return size_ / 2; }

protected:
  void paintEvent(QPaintEvent* event) override;

private:
  std::shared_ptr<IntegrationPlugin> plugin_;
  double size_;
};

} // namespace orv
