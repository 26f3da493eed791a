#include "app/account/views/AuthFormParts.h"

#include "app/account/views/AuthPainting.h"
#include "app/dictation/take/views/Palette.h"

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace orv {
namespace {
QString rgba(const QColor& c, double alpha) {
  return QString("rgba(%1, %2, %3, %4)").arg(c.red()).arg(c.green()).arg(c.blue()).arg(alpha);
}
void colour(QWidget* w, QPalette::ColorRole role, const QColor& c) {
  QPalette p = w->palette();
  p.setColor(role, c);
  w->setPalette(p);
}
} // namespace

QWidget* AuthFormParts::header(const QString& title, const QString& subtitle, QWidget* parent) {
  auto* box = new QWidget(parent);
  auto* column = new QVBoxLayout(box);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(8);
  auto* heading = new QLabel(title, box);
  heading->setFont(Palette::font(30, QFont::Bold));
  colour(heading, QPalette::WindowText, Qt::white);
  auto* sub = new QLabel(box);
  sub->setTextFormat(Qt::RichText);
  // Line spacing 3 on a 14-point line.
  sub->setText(QString("<div style=\"line-height: 121%;\">%1</div>").arg(subtitle.toHtmlEscaped()));
  sub->setWordWrap(true);
  sub->setFont(Palette::font(14, QFont::Normal));
  colour(sub, QPalette::WindowText, AuthPainting::white(0.65));
  column->addWidget(heading);
  column->addWidget(sub);
  return box;
}

QLabel* AuthFormParts::messageBox(const QColor& color, const QString& objectName, QWidget* parent) {
  auto* label = new QLabel(parent);
  label->setObjectName(objectName);
  label->setTextFormat(Qt::PlainText);
  label->setWordWrap(true);
  label->setFont(Palette::font(13, QFont::Medium));
  label->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
  label->setStyleSheet(QString("QLabel#%1 { color: %2; background: %3; border-radius: 10px; "
                               "padding: 10px 14px; }")
                           .arg(objectName, rgba(color, 1.0), rgba(color, 0.12)));
  label->hide();
  return label;
}

QPushButton* AuthFormParts::textButton(const QString& text, double points, int weight,
                                       const QColor& color, QWidget* parent) {
  auto* button = new QPushButton(text, parent);
  button->setFlat(true);
  button->setCursor(Qt::PointingHandCursor);
  button->setFont(Palette::font(points, QFont::Weight(weight)));
  button->setStyleSheet(QString("QPushButton { color: %1; background: transparent; border: none; "
                                "padding: 0; }")
                            .arg(rgba(color, color.alphaF())));
  return button;
}

} // namespace orv
