/*
 * Makes ready-styled widgets for the handoff panes. Each function creates its widget under the
 * given parent, which then owns it, and applies theme colours as a style sheet. The caller places
 * the result in a layout and connects its signals, except for the disclosure, which comes
 * connected to its content.
 */
#include "app/agents/views/AgentHandoffStyle.h"

#include "app/agents/views/AgentSymbol.h"
#include "app/design/AppTheme.h"
#include "app/design/views/QtTokens.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>

namespace orv {

// The alpha channel is kept, so translucent theme colours stay translucent in style sheets.
QString AgentHandoffStyle::css(const DynamicColor& color) {
  return toQColor(color).name(QColor::HexArgb);
}

QLabel* AgentHandoffStyle::text(const std::string& text, const FontToken& font,
                                const DynamicColor& color, QWidget* parent, bool selectable) {
  auto* label = new QLabel(QString::fromStdString(text), parent);
  label->setFont(toQFont(font));
  label->setWordWrap(true);
  // Without this, QLabel guesses the format, and text holding something like <b> could be rendered
  // as markup instead of being shown as written.
  label->setTextFormat(Qt::PlainText);
  label->setStyleSheet("color: " + css(color) + ";");
  if (selectable)
    label->setTextInteractionFlags(Qt::TextSelectableByMouse);
  return label;
}

// The filled look has no border and the other has an outline. Both define a disabled state, so
// callers only need setEnabled.
QPushButton* AgentHandoffStyle::button(const std::string& title, bool filled, QWidget* parent) {
  auto* button = new QPushButton(QString::fromStdString(title), parent);
  button->setFont(toQFont(AppTheme::medium14));
  button->setCursor(Qt::PointingHandCursor);
  button->setMinimumHeight(30);
  // Shared by both looks, so corners and padding stay equal.
  const QString shape = "border-radius: 7px; padding: 5px 14px;";
  if (filled)
    button->setStyleSheet(
        "QPushButton { border: none; color: black; background: " + css(AppTheme::greenAccent()) +
        "; " + shape + " } QPushButton:disabled { color: " + css(AppTheme::tertiaryText()) +
        "; background: " + css(AppTheme::inputBackground()) + "; }");
  else
    button->setStyleSheet("QPushButton { color: " + css(AppTheme::primaryText()) +
                          "; background: " + css(AppTheme::raisedFill()) + "; border: 1px solid " +
                          css(AppTheme::outline()) + "; " + shape +
                          " } QPushButton:disabled { color: " + css(AppTheme::tertiaryText()) +
                          "; }");
  return button;
}

QPlainTextEdit* AgentHandoffStyle::editor(const std::string& accessibleName, QWidget* parent) {
  auto* editor = new QPlainTextEdit(parent);
  editor->setAccessibleName(QString::fromStdString(accessibleName));
  editor->setFont(toQFont(AppTheme::regular14));
  editor->setStyleSheet(
      "QPlainTextEdit { border: none; border-radius: 6px; padding: 8px; color: " +
      css(AppTheme::primaryText()) + "; background: " + css(AppTheme::inputBackground()) +
      "; } QPlainTextEdit:disabled { color: " + css(AppTheme::secondaryText()) + "; }");
  return editor;
}

// Ties a toggle to a content widget that the caller has created and must lay out itself. Only
// visibility is changed here.
QToolButton* AgentHandoffStyle::disclosure(const std::string& title, QWidget* content,
                                           QWidget* parent) {
  auto* toggle = new QToolButton(parent);
  toggle->setText(QString::fromStdString(title));
  toggle->setCheckable(true);
  toggle->setChecked(false);
  toggle->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
  toggle->setArrowType(Qt::RightArrow);
  toggle->setAutoRaise(true);
  toggle->setFont(toQFont(AppTheme::regular14));
  toggle->setStyleSheet("QToolButton { border: none; color: " + css(AppTheme::primaryText()) +
                        "; }");
  // The toggle starts unchecked and emits nothing for that, so the content has to be hidden by
  // hand to match.
  content->setVisible(false);
  // With content as the context object, Qt drops the connection when content is destroyed, and a
  // later toggle cannot reach a dead widget.
  QObject::connect(toggle, &QToolButton::toggled, content, [toggle, content](bool open) {
    toggle->setArrowType(open ? Qt::DownArrow : Qt::RightArrow);
    content->setVisible(open);
  });
  return toggle;
}

// Installs a layout on the pane, which must not have one yet. Callers add their items to column
// and their buttons to bar.
AgentHandoffStyle::PaneFrame AgentHandoffStyle::paneFrame(QWidget* pane) {
  auto* frame = new QVBoxLayout(pane);
  frame->setContentsMargins(0, 0, 0, 16);
  frame->setSpacing(16);
  auto* scroll = new QScrollArea(pane);
  // Content follows the viewport's width, so labels wrap there; with the horizontal bar off, wider
  // content would be cut.
  scroll->setWidgetResizable(true);
  scroll->setFrameShape(QFrame::NoFrame);
  scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  // A bar that is always present keeps the column's width the same when the content grows past the
  // viewport.
  scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  scroll->setStyleSheet("QScrollArea { background: transparent; }");
  scroll->viewport()->setAutoFillBackground(false);
  auto* content = new QWidget(scroll);
  auto* column = new QVBoxLayout(content);
  column->setContentsMargins(24, 24, 24, 24);
  column->setSpacing(16);
  scroll->setWidget(content);
  // Must come after setWidget, which turns this property on.
  content->setAutoFillBackground(false); // the sheet's background shows through
  // The stretch gives spare height to the page, so the button row stays at the bottom and does not
  // scroll.
  frame->addWidget(scroll, 1);
  auto* bar = new QHBoxLayout();
  bar->setContentsMargins(24, 0, 24, 0);
  frame->addLayout(bar);
  return {content, column, bar};
}

QWidget* AgentHandoffStyle::checkedLabel(const std::string& title, QWidget* parent) {
  auto* row = new QWidget(parent);
  auto* layout = new QHBoxLayout(row);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(6);
  auto* icon = new QLabel(row);
  icon->setPixmap(AgentSymbol::pixmap("checkmark.circle", toQColor(AppTheme::greenAccent()), 14));
  layout->addWidget(icon);
  layout->addWidget(text(title, AppTheme::regular14, AppTheme::primaryText(), row));
  layout->addStretch(1);
  return row;
}

} // namespace orv
