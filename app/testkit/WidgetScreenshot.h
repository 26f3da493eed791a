#pragma once

#include "base/tests/PictureFolder.h"

#include <QApplication>
#include <QImage>
#include <QPixmap>
#include <QWidget>

#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>

namespace orv::testing {

// Saves the widget as "screenshots/<name>.png" in the test pictures' folder and tells whether it
// shows more than a blank fill.
inline bool rendersSomething(QWidget& widget, const std::string& name) {
  QApplication::processEvents();
  QPixmap shot = widget.grab();
  const auto folder = pictureFolder("screenshots");
  const auto file = folder / (name + ".png");
  EXPECT_TRUE(shot.save(QString::fromStdString(file.string()), "PNG")) << file;
  QImage image =
      QImage(QString::fromStdString(file.string())).convertToFormat(QImage::Format_RGB32);
  if (image.isNull() || image.width() < 100 || image.height() < 100)
    return false;
  std::set<QRgb> colours;
  for (int y = 0; y < image.height(); y += 2)
    for (int x = 0; x < image.width(); x += 2)
      colours.insert(image.pixel(x, y));
  return colours.size() >= 3; // the background, the text and its anti-aliased edges
}

} // namespace orv::testing
