#include "app/styles/views/StyleSheetParts.h"

#include "app/design/DesignColor.h"
#include "app/design/DesignFont.h"
#include "app/design/views/QtTokens.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPalette>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpacerItem>
#include <QVBoxLayout>

namespace orv {

namespace {

QString colourName(const DynamicColor& colour) {
  return toQColor(colour).name(QColor::HexArgb);
}

QString secondaryStyle() {
  return "color: " + QApplication::palette().color(QPalette::PlaceholderText).name() + ";";
}

} // namespace

QVBoxLayout* StyleSheetParts::column(QDialog* sheet, int width, int spacing) {
  sheet->setWindowModality(Qt::WindowModal);
  auto* column = new QVBoxLayout(sheet);
  column->setContentsMargins(24, 24, 24, 24);
  column->setSpacing(spacing);
  // The sheet is as tall as its content and exactly `width` wide: a strut sets the width, and the
  // items stretch to it.
  column->setSizeConstraint(QLayout::SetFixedSize);
  auto* strut = new QWidget(sheet);
  strut->setFixedSize(width - 48, 0);
  column->addWidget(strut);
  column->addSpacing(-spacing);
  return column;
}

QLabel* StyleSheetParts::title(const std::string& text, QWidget* parent) {
  auto* label = new QLabel(QString::fromStdString(text), parent);
  label->setFont(toQFont(DesignFont::title));
  label->setStyleSheet("color: " + colourName(DesignColor::ink) + ";");
  label->setWordWrap(true);
  return label;
}

QLabel* StyleSheetParts::caption(const std::string& text, QWidget* parent) {
  auto* label = new QLabel(QString::fromStdString(text), parent);
  label->setFont(toQFont(DesignFont::caption));
  label->setStyleSheet(secondaryStyle());
  label->setWordWrap(true);
  return label;
}

QLabel* StyleSheetParts::footnote(const std::string& text, QWidget* parent) {
  auto* label = caption(text, parent);
  label->setFont(toQFont(DesignFont::footnote));
  return label;
}

QPlainTextEdit* StyleSheetParts::editor(int height, QWidget* parent) {
  auto* edit = new QPlainTextEdit(parent);
  edit->setFont(toQFont(DesignFont::body));
  edit->setFixedHeight(height);
  edit->setTabChangesFocus(true);
  edit->setStyleSheet("QPlainTextEdit { background: " + colourName(DesignColor::surface) +
                      "; border: none; border-radius: 6px; padding: 8px; color: " +
                      colourName(DesignColor::ink) + "; }");
  return edit;
}

QWidget* StyleSheetParts::buttonRow(QPushButton* cancel, QPushButton* primary, QWidget* parent,
                                    QWidget* leading) {
  auto* row = new QWidget(parent);
  auto* layout = new QHBoxLayout(row);
  layout->setContentsMargins(0, 0, 0, 0);
  if (leading) {
    leading->setParent(row);
    layout->addWidget(leading);
    layout->addSpacing(12);
  }
  layout->addStretch(1);
  cancel->setParent(row);
  primary->setParent(row);
  cancel->setAutoDefault(false);
  primary->setAutoDefault(false);
  primary->setDefault(true);
  layout->addWidget(cancel);
  layout->addWidget(primary);
  return row;
}

} // namespace orv
