#pragma once

#include <QImage>

#include <string>

namespace orv {

// The application's own pictures of outside services, sites and apps ("ServiceIconGmail",
// "SiteIconYouTube", "AppTileSlack"...): a monogram of the name's initials on a coloured rounded
// square, drawn once per name on first use. No service's logo is copied.
class AssetImages {
public:
  // The picture of that name; a null image for a name the application has no picture of.
  static QImage image(const std::string& name);
  static bool has(const std::string& name);
};

} // namespace orv
