#pragma once

#include <QColor>
#include <QFont>
#include <QRectF>

#include <string_view>

class QLabel;
class QLayout;
class QPainter;
class QWidget;

namespace orv {

// The live tabs' palette colours (resolved in the current appearance), fonts and small drawing
// helpers shared by their cards.
struct MeetingPanelStyle {
  static QColor surface();
  static QColor surfaceSunken();
  static QColor accent();
  static QColor textPrimary(double opacity = 1);
  static QColor textSecondary();
  static QColor textTertiary();
  static QColor textFaint();
  static QColor border();
  static QColor borderStrong();
  static QColor amber();
  static QColor red();
  static QColor green();

  static QFont font(double points, QFont::Weight weight = QFont::Normal, bool monospaced = false);
  // Upper-case section headings: 11 pt semibold, 0.6 pt letter spacing, tertiary text.
  static QLabel* heading(const QString& text, QWidget* parent = nullptr);
  static QLabel* label(const QString& text, double points, const QColor& color,
                       QFont::Weight weight = QFont::Normal, QWidget* parent = nullptr);
  static void setTextColor(QLabel* label, const QColor& color);
  static QColor withAlpha(QColor color, double alpha);
  // A capsule chip (or radius-6 box when not `capsule`) around a text.
  static QLabel* chip(const QString& text, double points, const QColor& textColor,
                      const QColor& fill, bool capsule, QFont::Weight weight = QFont::Normal,
                      bool monospaced = false, int horizontalPadding = 6);
  // Fills the widget's background with the surface colour.
  static void paintSurface(QWidget* widget);
  // Deletes every item and widget of a layout, nested layouts included.
  static void clearLayout(QLayout* layout);
  // A symbol centred in `box`; "chevron.down" is the right chevron turned.
  static void drawSymbol(QPainter& painter, std::string_view name, const QRectF& box, double points,
                         const QColor& color);
};

} // namespace orv
