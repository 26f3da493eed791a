/*
 * Turns image bytes into a ProfileImage, either keeping them as given or re-encoding them as a
 * fixed-size PNG. Both entry points share one reader, which checks the byte count, then the
 * declared size, and decodes the pixels last, so oversized input is dropped before the costly
 * step.
 */
#include "app/state/ProfileImageCodec.h"

#include <QBuffer>
#include <QImage>
#include <QImageReader>

namespace orv {
namespace {

std::optional<QImage> read(const std::vector<uint8_t>& bytes) {
  if (bytes.empty() || bytes.size() > ProfileImageCodec::maxBytes)
    return std::nullopt;
  // Wraps the vector's memory without copying it, so bytes must stay alive and unchanged while the
  // reader works.
  QByteArray data =
      QByteArray::fromRawData(reinterpret_cast<const char*>(bytes.data()), qsizetype(bytes.size()));
  QBuffer buffer(&data);
  buffer.open(QIODevice::ReadOnly);
  QImageReader reader(&buffer);
  reader.setAllocationLimit(256); // megabytes
  // Asks for the declared size without decoding the pixels; a format that cannot tell its size
  // gives an invalid one and is refused.
  QSize size = reader.size();
  if (!size.isValid() || size.width() > ProfileImageCodec::maxSide ||
      size.height() > ProfileImageCodec::maxSide)
    return std::nullopt;
  QImage image = reader.read();
  if (image.isNull())
    return std::nullopt;
  return image;
}

} // namespace

std::optional<ProfileImage> ProfileImageCodec::decode(const std::vector<uint8_t>& bytes) {
  auto image = read(bytes);
  if (!image)
    return std::nullopt;
  return ProfileImage{bytes, image->width(), image->height()};
}

std::optional<ProfileImage> ProfileImageCodec::squarePng(const std::vector<uint8_t>& bytes) {
  auto image = read(bytes);
  if (!image)
    return std::nullopt;
  // Both sides are forced to storedSide, so a 1024 x 512 picture is halved in width and keeps its
  // height.
  QImage square =
      image->convertToFormat(QImage::Format_ARGB32)
          .scaled(storedSide, storedSide, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
  QByteArray png;
  QBuffer out(&png);
  out.open(QIODevice::WriteOnly);
  ProfileImage result{{}, square.width(), square.height()};
  if (square.save(&out, "PNG"))
    result.bytes.assign(png.begin(), png.end());
  return result; // empty bytes: shown for this run, not stored
}

} // namespace orv
