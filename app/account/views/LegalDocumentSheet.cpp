/*
 * Builds a fixed-size modal dialog from a copy of a legal document: header, divider and scrolling
 * body, stacked without gaps. The appearance is read once in the constructor and passed down as
 * `dark`, and each part resolves its theme colours with that one value. The content is created
 * once from the document's fields in reading order; afterwards only scrolling and the close button
 * act on it.
 */
#include "app/account/views/LegalDocumentSheet.h"

#include "app/account/views/AuthPainting.h"
#include "app/account/views/LegalSectionView.h"
#include "app/account/views/LegalText.h"
#include "app/dictation/take/views/Palette.h"
#include "app/dictation/take/views/SymbolGlyph.h"
#include "app/design/Theme.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

namespace orv {

namespace {

// A plain child widget does not paint its palette's window colour by itself, so auto-fill is
// switched on along with the colour.
void fill(QWidget& widget, const DynamicColor& colour, bool dark) {
  widget.setAutoFillBackground(true);
  QPalette p = widget.palette();
  p.setColor(QPalette::Window, AuthPainting::resolved(colour, dark));
  widget.setPalette(p);
}

QLabel* label(const QString& text, const FontToken& font, const DynamicColor& colour, bool dark,
              QWidget* parent) {
  auto* l = new QLabel(text, parent);
  // Plain text keeps Qt from guessing at rich text, so characters such as < in a document show as
  // written.
  l->setTextFormat(Qt::PlainText);
  l->setFont(AuthPainting::font(font));
  QPalette p = l->palette();
  p.setColor(QPalette::WindowText, AuthPainting::resolved(colour, dark));
  l->setPalette(p);
  return l;
}

// Drawn at double density: the pixmap has 48 x 48 device pixels, but with a ratio of 2 the painter
// works in 24 x 24 units. The 20-wide symbol at (2, 2) therefore leaves a margin of 2 on each
// side.
QIcon closeIcon(const QColor& colour) {
  QPixmap pixmap(QSize(24, 24) * 2);
  pixmap.setDevicePixelRatio(2);
  pixmap.fill(Qt::transparent);
  QPainter painter(&pixmap);
  painter.setRenderHint(QPainter::Antialiasing);
  SymbolGlyph::draw(painter, "xmark.circle.fill", QRectF(2, 2, 20, 20), 20, QFont::Normal, colour);
  return QIcon(pixmap);
}

} // namespace

// The document is copied, so the caller's object may go away while the dialog is open. Both make
// functions read the copy, which is initialised before they run.
LegalDocumentSheet::LegalDocumentSheet(const LegalDocument& document, std::function<void()> onClose,
                                       QWidget* parent)
    : QDialog(parent), document_(document), onClose_(std::move(onClose)) {
  setObjectName("LegalDocumentSheet");
  setModal(true);
  setWindowTitle(QString::fromStdString(document.title));
  setFixedSize(sheetWidth, sheetHeight);
  bool dark = Palette::isDark(*this);
  fill(*this, Theme::background, dark);
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(0);
  column->addWidget(makeHeader(dark));
  auto* divider = new QFrame(this);
  divider->setFixedHeight(1);
  fill(*divider, Theme::hairline, dark);
  column->addWidget(divider);
  // The only stretched row: the header and the divider keep their heights and the body takes the
  // rest of the 600.
  column->addWidget(makeBody(dark), 1);
}

QWidget* LegalDocumentSheet::makeHeader(bool dark) {
  auto* header = new QWidget(this);
  header->setObjectName("header");
  fill(*header, Theme::surface, dark);
  auto* row = new QHBoxLayout(header);
  row->setContentsMargins(24, 24, 24, 24);
  auto* titles = new QVBoxLayout;
  titles->setSpacing(4);
  auto* title = label(QString::fromStdString(document_.title), Theme::titleFont, Theme::primaryText,
                      dark, header);
  title->setObjectName("title");
  titles->addWidget(title);
  auto* updated = label(tr("Last updated: %1").arg(QString::fromStdString(document_.lastUpdated)),
                        Theme::captionFont, Theme::tertiaryText, dark, header);
  updated->setObjectName("lastUpdated");
  titles->addWidget(updated);
  row->addLayout(titles);
  // Pushes the close button to the right edge.
  row->addStretch(1);
  auto* close = new QPushButton(header);
  close->setObjectName("close");
  close->setFlat(true);
  close->setCursor(Qt::PointingHandCursor);
  close->setIcon(closeIcon(AuthPainting::resolved(Theme::tertiaryText, dark)));
  close->setIconSize(QSize(24, 24));
  close->setAccessibleName(tr("Close"));
  close->setStyleSheet("QPushButton { border: none; background: transparent; padding: 0; }");
  connect(close, &QPushButton::clicked, this, [this] { closeTapped(); });
  row->addWidget(close, 0, Qt::AlignVCenter);
  return header;
}

// Sets `body_` as well as returning it, so body() gives null until this has run.
QWidget* LegalDocumentSheet::makeBody(bool dark) {
  body_ = new QScrollArea(this);
  body_->setObjectName("body");
  body_->setFrameShape(QFrame::NoFrame);
  // Makes the content follow the viewport's width, so paragraphs wrap instead of needing the
  // horizontal bar that is switched off below.
  body_->setWidgetResizable(true);
  body_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  body_->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  auto* content = new QWidget;
  content->setObjectName("content");
  fill(*content, Theme::background, dark);
  auto* column = new QVBoxLayout(content);
  column->setContentsMargins(24, 24, 24, 24);
  column->setSpacing(16);
  // Appends one paragraph to the column, so the order of the calls below is the order on screen.
  auto text = [&](const std::string& t, LegalTextStyle style) {
    column->addWidget(new LegalText(QString::fromStdString(t), style, dark, content));
  };
  text("Version " + document_.version, LegalTextStyle::note);
  text("Effective date: " + document_.effectiveDate, LegalTextStyle::note);
  for (const auto& paragraph : document_.intro)
    text(paragraph, LegalTextStyle::body);
  for (const auto& section : document_.sections)
    column->addWidget(new LegalSectionView(section, dark, content));
  if (document_.footer)
    text(*document_.footer, LegalTextStyle::strong);
  // Takes up spare height when the document is shorter than the viewport, so the paragraphs stay
  // together at the top.
  column->addStretch(1);
  // The content was created without a parent; the scroll area takes ownership of it here, after
  // its layout is filled.
  body_->setWidget(content);
  return body_;
}

// With a callback the dialog does not close itself here: the callback has to see to that. Without
// one, reject() ends the dialog with the rejected result.
void LegalDocumentSheet::closeTapped() {
  if (onClose_)
    onClose_();
  else
    reject();
}

} // namespace orv
