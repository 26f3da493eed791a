// The settings pane's reading pages: the help questions and the built-in terms and privacy
// documents, all drawn from SettingsLegalContent.
#include "app/dictation/take/views/Palette.h"
#include "app/settings/views/SettingsCard.h"
#include "app/settings/views/SettingsView.h"
#include "platform/screens/ReduceMotion.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPointer>
#include <QPropertyAnimation>
#include <QPushButton>
#include <QVBoxLayout>

namespace orv {
namespace {

using Kind = SettingsLegalContent::Kind;

// Milliseconds for an answer to grow open; toggleFAQ() uses 0 instead when reduced motion is on.
constexpr int faqAnimationMs = 180;

// The fill of every card of these pages.
const PaletteColor& cardFill() {
  // Holds the palette entry and not a finished colour, so the cards resolve it for light or dark
  // each time they paint.
  static const PaletteColor fill = Palette::chipSurface; // white / #111111
  return fill;
}

// Shared by the text on these pages. Plain text format makes characters such as < appear as
// written, where the label might otherwise take them for markup. Turning off text interaction
// keeps the labels from handling selection or links.
QLabel* wrapped(const std::string& text, double points, QFont::Weight weight,
                const PaletteColor& colour, QWidget* parent) {
  auto* label = SettingsView::textLabel(text, points, weight, colour, parent);
  label->setWordWrap(true);
  label->setTextInteractionFlags(Qt::NoTextInteraction);
  label->setTextFormat(Qt::PlainText);
  return label;
}

// A section card: a 10-point rounded box of the card fill with its outline centred on the edge.
class LegalSectionCard final : public QWidget {
public:
  explicit LegalSectionCard(QWidget* parent) : QWidget(parent) {}

protected:
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const bool dark = Palette::isDark(*this);
    QPainterPath path;
    // The inset is half of the 0.5 pen, so the outline covers the outermost half point of the
    // widget and is not clipped.
    path.addRoundedRect(QRectF(rect()).adjusted(0.25, 0.25, -0.25, -0.25), 10, 10);
    painter.fillPath(path, cardFill().resolved(dark));
    QPen pen(Palette::hairline.resolved(dark), 0.5, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin);
    pen.setMiterLimit(10);
    painter.strokePath(path, pen);
  }
};

// The question button: the whole padded row is the click target.
class FAQButton final : public QPushButton {
public:
  using QPushButton::QPushButton;

protected:
  void paintEvent(QPaintEvent*) override {} // the row inside draws itself, no bezel
};

// The chevron, turned half a turn while its item is open.
class FAQChevron final : public QWidget {
public:
  // The direction is fixed at construction, and toggling builds a new list with new chevrons, so
  // there is no setter.
  FAQChevron(bool open, QWidget* parent) : QWidget(parent), open_(open) {
    setFixedSize(12, 12);
    setAccessibleName({});
  }

protected:
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const bool dark = Palette::isDark(*this);
    painter.setPen(
        QPen(open_ ? Palette::accent.resolved(dark) : Palette::textSecondary.resolved(dark), 1.5,
             Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    // In widget coordinates y grows downwards. Closed, the line runs 4, 8, 4 and points down;
    // open, it runs 8, 4, 8 and points up.
    const double y0 = open_ ? 8 : 4, y1 = open_ ? 4 : 8;
    painter.drawPolyline(QPolygonF({QPointF(2, y0), QPointF(6, y1), QPointF(10, y0)}));
  }

private:
  bool open_;
};

} // namespace

// Joins the header and the card that the page builders return as a pair, and makes the new page
// the owner of both.
QWidget* SettingsView::readingPage(const PageParts& parts) {
  auto* page = new QWidget;
  auto* column = pageColumn(page, 24);
  parts.first->setParent(page);
  parts.second->setParent(page);
  column->addWidget(parts.first);
  column->addWidget(parts.second);
  // The help card is recognised by its object name, so that name matters here and not just for
  // lookup. toggleFAQ() casts this pointer to SettingsCard, so no other kind of widget may carry
  // the name.
  if (parts.second->objectName() == "faqCard")
    faqCard_ = parts.second;
  return page;
}

// Help questions.

SettingsView::PageParts SettingsView::faqPage() {
  // Created without a parent; readingPage() gives it one when the page is put together.
  auto* card = new SettingsCard;
  card->setObjectName("faqCard");
  auto* column = card->column(0, 0);
  // The list fills the card, so the wrapped answers are measured at the width they get and
  // given the height of their lines there (an aligned layout keeps its first guess of both).
  column->setAlignment({});
  faqCard_ = card;
  column->addWidget(faqList());
  return {pageHeader("FAQs", std::string("Frequently asked questions about Orvindle")), card};
}

// Builds the whole list from the state, with no memory of the previous one. It serves both the
// first display and the redraw after a toggle.
QWidget* SettingsView::faqList() {
  auto* list = new QWidget;
  list->setObjectName("faqList");
  auto* column = new QVBoxLayout(list);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(0);
  const auto& items = SettingsLegalContent::helpItems();
  for (size_t i = 0; i < items.size(); ++i) {
    // A divider goes before each item except the first, so four items get three dividers and none
    // at the outer edges.
    if (i > 0) {
      auto* divider = new QFrame(list);
      divider->setObjectName("faqDivider");
      divider->setFixedHeight(1);
      divider->setStyleSheet(
          QString("background: %1")
              .arg(Palette::hairline.resolved(Palette::isDark(*this)).name(QColor::HexArgb)));
      column->addWidget(divider);
    }
    // The question's text is the key for the open item. The state holds one question at most, so
    // opening one closes the other, and with none held all items are closed.
    const bool open = state_.expandedFAQ == items[i].question;
    column->addWidget(faqItem(items[i].question, items[i].answer, open));
  }
  return list;
}

QWidget* SettingsView::faqItem(const std::string& question, const std::string& answer, bool open) {
  auto* item = new QWidget;
  item->setObjectName("faqItem");
  auto* column = new QVBoxLayout(item);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(0);
  auto* button = new FAQButton(item);
  button->setObjectName("faqQuestion");
  button->setFlat(true);
  button->setCursor(Qt::PointingHandCursor);
  button->setAccessibleName(QString::fromStdString(question));
  button->setAccessibleDescription(open ? "Collapse answer" : "Expand answer");
  button->setCheckable(true);
  // The checked state must be set before the toggled signal is connected below. In the other
  // order, building an open item would itself count as a toggle and close it again.
  button->setChecked(open); // read as selected while open
  auto* box = new QVBoxLayout(button);
  box->setContentsMargins(0, 0, 0, 0);
  QWidget* row = faqQuestionRow(question, open);
  // The row covers the button's whole face, so mouse events have to pass through it for the button
  // to act on them.
  row->setAttribute(Qt::WA_TransparentForMouseEvents);
  box->addWidget(row);
  button->setMinimumHeight(56);
  button->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
  // The handler keeps copies of the question and of the open state at build time. What toggleFAQ()
  // receives is therefore the state before the click, not the one being asked for.
  QPointer<SettingsView> self(this);
  // A click toggles the button too; the toggle alone is what assistive technologies send.
  connect(button, &QPushButton::toggled, this, [self, question, open] {
    if (self)
      self->toggleFAQ(question, open);
  });
  column->addWidget(button);
  // An answer is created only for an open item, so a closed one has no hidden label, and a search
  // for faqAnswer in a list finds one label at most.
  if (open) {
    // The inset is the holder's: a style sheet on the label would replace its own margins.
    auto* holder = new QWidget(item);
    auto* inset = new QVBoxLayout(holder);
    inset->setContentsMargins(20, 0, 20, 20);
    auto* text = wrapped(answer, 14, QFont::Normal, Palette::textSecondary, holder);
    text->setObjectName("faqAnswer");
    inset->addWidget(text);
    column->addWidget(holder);
  }
  return item;
}

QWidget* SettingsView::faqQuestionRow(const std::string& question, bool open) {
  auto* row = new QWidget;
  row->setObjectName("faqQuestionRow");
  auto* layout = new QHBoxLayout(row);
  layout->setContentsMargins(20, 16, 20, 16);
  layout->setSpacing(16);
  auto* text = wrapped(question, 14, QFont::DemiBold, Palette::textPrimary, row);
  layout->addWidget(text, 1);
  layout->addSpacing(8);
  auto* chevron = new FAQChevron(open, row);
  // The object name tells the state as well, so an open chevron can be told from a closed one
  // without painting it.
  chevron->setObjectName(open ? "faqChevronOpen" : "faqChevronClosed");
  layout->addWidget(chevron, 0, Qt::AlignVCenter);
  row->setMinimumHeight(56);
  return row;
}

// The flag says whether the item was open before the click: true clears the open question, false
// makes this one the open question and so replaces another. The state changes even when no help
// card is present, and a page built later will show it.
void SettingsView::toggleFAQ(const std::string& question, bool open) {
  if (open)
    state_.expandedFAQ.reset();
  else
    state_.expandedFAQ = question;
  lastFAQAnimationMs_ = ReduceMotion::isOn() ? 0 : faqAnimationMs;
  if (!faqCard_)
    return;
  // The list is drawn afresh from the state; the newly opened answer grows into place.
  auto* card = static_cast<SettingsCard*>(faqCard_);
  // The cast relies on the card's content having a vertical box layout, the one faqPage() filled
  // through column().
  auto* column = static_cast<QVBoxLayout*>(card->content()->layout());
  if (QWidget* old = card->content()->findChild<QWidget*>("faqList")) {
    column->removeWidget(old);
    // This runs inside the signal of a button that belongs to the old list, so deleting the list
    // at once would destroy the sender in the middle of its own signal. It is taken out of the
    // layout and hidden now, and destroyed when control returns to the event loop.
    old->hide();
    old->deleteLater();
  }
  QWidget* list = faqList();
  column->addWidget(list);
  if (lastFAQAnimationMs_ == 0)
    return;
  // The search starts at the new list and not at the card, where the old answer may still be
  // waiting for deletion. After a collapse there is no answer, so nothing is animated.
  if (auto* answer = list->findChild<QLabel*>("faqAnswer")) {
    // The label is the animation's parent, so another toggle during the growth destroys both
    // together.
    auto* grow = new QPropertyAnimation(answer, "maximumHeight", answer);
    grow->setDuration(lastFAQAnimationMs_);
    grow->setStartValue(0);
    // The height is measured for the card's width, or for 200 if the card is narrower, with 40
    // added. For a card 640 wide whose text needs 60 at that width, the limit grows from 0 to 100.
    grow->setEndValue(answer->heightForWidth(std::max(card->width(), 200)) + 40);
    grow->setEasingCurve(QEasingCurve::InOutQuad);
    // Lifts the limit once the growth is done, so the answer can become taller if a narrower pane
    // wraps it into more lines.
    connect(grow, &QPropertyAnimation::finished, answer,
            [answer] { answer->setMaximumHeight(QWIDGETSIZE_MAX); });
    grow->start(QAbstractAnimation::DeleteWhenStopped);
  }
}

// Legal pages.

QWidget* SettingsView::legalBulletRow(const std::string& text, QWidget* parent) {
  auto* row = new QWidget(parent);
  row->setObjectName("legalBulletRow");
  auto* layout = new QHBoxLayout(row);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(8);
  auto* bullet = textLabel("\u2022", 11, QFont::Normal, Palette::accent, row);
  bullet->setObjectName("legalBullet");
  // Aligned to the top, so the bullet stays beside the first line when the text wraps.
  layout->addWidget(bullet, 0, Qt::AlignTop);
  auto* body = wrapped(text, 11, QFont::Normal, Palette::textSecondary, row);
  body->setObjectName("legalBulletText");
  layout->addWidget(body, 1, Qt::AlignTop);
  return row;
}

QWidget* SettingsView::legalSectionCard(const std::string& title,
                                        const std::vector<SettingsLegalContent::Element>& content,
                                        QWidget* parent) {
  auto* card = new LegalSectionCard(parent);
  card->setObjectName("legalSectionCard");
  card->setAccessibleName(QString::fromStdString(title));
  auto* column = new QVBoxLayout(card);
  column->setContentsMargins(16, 16, 16, 16);
  column->setSpacing(8);
  auto* heading = wrapped(title, 14, QFont::DemiBold, Palette::textPrimary, card);
  heading->setObjectName("legalSectionTitle");
  column->addWidget(heading);
  for (size_t i = 0; i < content.size(); ++i) {
    const auto& element = content[i];
    // The first element of a body stands the plain 8 points below the title.
    const int above = i == 0 ? 0 : element.extraSpaceAbove;
    // The extra space adds to the column's own spacing of 8: a value of 6 leaves 14 points above
    // the element.
    if (above > 0)
      column->addSpacing(above);
    // Each kind has to set this in its case, because the widget is added right after the switch.
    // The bullet row names itself in legalBulletRow(); the other kinds differ in size, weight,
    // colour and object name.
    QWidget* item = nullptr;
    switch (element.kind) {
    case Kind::paragraph:
      item = wrapped(element.text, 11, QFont::Normal, Palette::textSecondary, card);
      item->setObjectName("legalParagraph");
      break;
    case Kind::bullet:
      item = legalBulletRow(element.text, card);
      break;
    case Kind::subheading:
      item = wrapped(element.text, 14, QFont::DemiBold, Palette::textPrimary, card);
      item->setObjectName("legalSubheading");
      break;
    case Kind::leadIn:
      item = wrapped(element.text, 14, QFont::DemiBold, Palette::textPrimary, card);
      item->setObjectName("legalLeadIn");
      break;
    case Kind::emphasis:
      item = wrapped(element.text, 14, QFont::DemiBold, Palette::accent, card);
      item->setObjectName("legalEmphasis");
      break;
    case Kind::accentNote:
      item = wrapped(element.text, 11, QFont::Normal, Palette::accent, card);
      item->setObjectName("legalAccentNote");
      break;
    case Kind::nameLine:
      item = wrapped(element.text, 14, QFont::DemiBold, Palette::textPrimary, card);
      item->setObjectName("legalNameLine");
      break;
    }
    column->addWidget(item);
  }
  return card;
}

// Returns the widgets in reading order: the intro, one card per section, then the closing line, so
// nine sections give eleven widgets. They have a parent but no layout yet, and the caller must add
// them in this order.
std::vector<QWidget*> SettingsView::legalContent(const SettingsLegalContent::Document& document,
                                                 QWidget* parent) {
  std::vector<QWidget*> items;
  auto* intro = wrapped(document.intro, 14, QFont::Normal, Palette::textSecondary, parent);
  intro->setObjectName("legalIntro");
  items.push_back(intro);
  for (const auto& section : document.sections)
    items.push_back(legalSectionCard(section.title, section.elements, parent));
  auto* closing = wrapped(document.closing, 14, QFont::DemiBold, Palette::textPrimary, parent);
  closing->setObjectName("legalClosing");
  items.push_back(closing);
  return items;
}

SettingsView::PageParts SettingsView::legalPage(const SettingsLegalContent::Document& document) {
  // Like the help card, this one stays without a parent until readingPage() takes it. Its
  // different object name keeps it from being remembered as the help card.
  auto* card = new SettingsCard;
  card->setObjectName("legalCard");
  auto* column = card->column(22, 16);
  for (QWidget* item : legalContent(document, card->content()))
    column->addWidget(item);
  return {pageHeader(document.title, document.dateLine), card};
}

SettingsView::PageParts SettingsView::termsOfServicePage() {
  return legalPage(SettingsLegalContent::termsOfService());
}

// Gives the same document as the page above, but as bare widgets under the caller's parent,
// without card or header. The privacy policy has the same two forms below.
std::vector<QWidget*> SettingsView::termsOfServiceContent(QWidget* parent) {
  return legalContent(SettingsLegalContent::termsOfService(), parent);
}

SettingsView::PageParts SettingsView::privacyPolicyPage() {
  return legalPage(SettingsLegalContent::privacyPolicy());
}

std::vector<QWidget*> SettingsView::privacyPolicyContent(QWidget* parent) {
  return legalContent(SettingsLegalContent::privacyPolicy(), parent);
}

} // namespace orv
