/*
 * Draws a note's title and body onto one A4-sized PDF page in memory, then writes the bytes to an
 * export folder under a name made from the title. Layout runs top down in points: the brand line,
 * the title from y = 80, then the body, whose start depends on the measured title height.
 */
#include "app/notes/detail/views/NotePDF.h"

#include "app/notes/detail/NoteExportFolder.h"

#include <QBuffer>
#include <QFont>
#include <QFontMetricsF>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>

namespace orv {

namespace {

constexpr double pageWidth = 595, pageHeight = 842, margin = 50;
// 595 - 2 * 50 leaves 495 points for both title and body.
constexpr double textWidth = pageWidth - 2 * margin;

QFont pdfFont(double points, QFont::Weight weight) {
  QFont f;
  f.setPointSizeF(points);
  f.setWeight(weight);
  return f;
}

} // namespace

QByteArray renderNotePDF(const std::string& title, const std::string& body) {
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  {
    QPdfWriter writer(&buffer);
    writer.setCreator("Orvindle");
    writer.setTitle(QString::fromStdString(title));
    writer.setResolution(72); // one device unit is one point
    writer.setPageLayout(QPageLayout(QPageSize(QSizeF(pageWidth, pageHeight), QPageSize::Point),
                                     QPageLayout::Portrait, QMarginsF(0, 0, 0, 0),
                                     QPageLayout::Point));
    QPainter p;
    // The empty result is what makeNotePDF turns into nullopt, so no file is written.
    if (!p.begin(&writer))
      return {};
    p.setFont(pdfFont(10, QFont::Medium));
    p.setPen(QColor(142, 142, 147)); // the system grey
    // Metrics are taken against the writer, so they match its 72 dpi and not the screen's; the
    // ascent is added because this drawText overload places the baseline.
    const QFontMetricsF brandMetrics(p.font(), &writer);
    p.drawText(QPointF(margin, margin + brandMetrics.ascent()), "Orvindle");

    const QString titleText = QString::fromStdString(title);
    const QFont titleFont = pdfFont(22, QFont::Bold);
    p.setFont(titleFont);
    p.setPen(Qt::black);
    const int flags = Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap;
    p.save();
    p.setClipRect(QRectF(margin, 80, textWidth, 200));
    p.drawText(QRectF(margin, 80, textWidth, 200), flags, titleText);
    p.restore();
    // Uses the same width, font and flags as the drawing, so the wrapping agrees; the 1e6 height
    // leaves room for every line.
    const QRectF measured = QFontMetricsF(titleFont, &writer)
                                .boundingRect(QRectF(0, 0, textWidth, 1e6), flags, titleText);
    const double bodyTop = measured.height() + 16 + 80;

    p.setFont(pdfFont(14, QFont::Normal));
    p.setPen(QColor(60, 60, 67, 153)); // the secondary label colour
    // A measured title height of 30 gives bodyTop 126 and a box 666 high; max keeps the height
    // from going negative under a very tall title.
    const QRectF bodyBox(margin, bodyTop, textWidth, std::max(0.0, pageHeight - bodyTop - margin));
    p.setClipRect(bodyBox); // a long body is cut: never a second page
    p.drawText(bodyBox, flags, QString::fromStdString(body));
    // Ending the painter completes the PDF in the buffer before the bytes are returned.
    p.end();
  }
  return bytes;
}

std::optional<std::filesystem::path> makeNotePDF(const std::string& title,
                                                 const std::string& body) {
  return makeNotePDF(title, body, NoteExportFolder::shared());
}

std::optional<std::filesystem::path> makeNotePDF(const std::string& title, const std::string& body,
                                                 NoteExportFolder& folder) {
  const QByteArray bytes = renderNotePDF(title, body);
  if (bytes.isEmpty())
    return std::nullopt;
  return folder.write(NoteExportFolder::fileName(title), bytes.toStdString());
}

} // namespace orv
