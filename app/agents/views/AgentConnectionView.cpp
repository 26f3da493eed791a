/*
 * Builds the connection page once and afterwards only updates it. Clicks on tabs, chips and
 * buttons call the model, whose changed signal runs refresh, and refresh copies the model's whole
 * state into the widgets. The card's width takes the same path: eventFilter reports it, and the
 * model's narrow flag comes back as layout directions. The build methods therefore leave most
 * texts and colours empty, and the constructor ends with a refresh to fill them.
 */
#include "app/agents/views/AgentConnectionView.h"

#include "app/agents/views/AgentClientTab.h"
#include "app/agents/views/AgentModeChip.h"
#include "app/agents/views/AgentSymbol.h"
#include "app/design/AppColor.h"
#include "app/design/AppFont.h"
#include "app/design/views/QtTokens.h"

#include <QBoxLayout>
#include <QClipboard>
#include <QEvent>
#include <QFontDatabase>
#include <QFrame>
#include <QGuiApplication>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QToolButton>

namespace orv {
namespace {

// Gives the colour with its alpha as #AARRGGBB, which style sheets read. The string is a snapshot,
// so a widget keeps the old colour until its style sheet is set again.
QString css(const DynamicColor& color) {
  return toQColor(color).name(QColor::HexArgb);
}

// The accent at 14 percent opacity, so the surface behind the marker or badge shows through.
QString accentTint() {
  QColor tint = toQColor(AppColor::accent);
  tint.setAlphaF(0.14);
  return tint.name(QColor::HexArgb);
}

// Returns an empty label owned by its parent; the caller or refresh sets the text.
QLabel* label(const FontToken& font, const DynamicColor& color, QWidget* parent) {
  auto* l = new QLabel(parent);
  l->setFont(toQFont(font));
  l->setStyleSheet("color: " + css(color) + ";");
  return l;
}

// A 22-point circle with a number or a symbol, hidden from accessibility.
QLabel* marker(QWidget* parent) {
  auto* m = new QLabel(parent);
  m->setFixedSize(22, 22);
  m->setAlignment(Qt::AlignCenter);
  m->setFont(toQFont(AppFont::captionMedium));
  m->setAccessibleName(QString());
  return m;
}

// Switches a marker between its number and a check mark, and can be called repeatedly on the same
// label. A QLabel holds either text or a pixmap, so the old content is cleared before the new is
// set. The radius of 11 is half the fixed size of 22, which makes the square label a circle.
void styleMarker(QLabel* marker, const QString& number, bool done) {
  if (done) {
    marker->setText(QString());
    marker->setPixmap(AgentSymbol::pixmap("checkmark", toQColor(AppColor::accent), 12));
    marker->setStyleSheet("border-radius: 11px; background: " + accentTint() + ";");
  } else {
    marker->setPixmap(QPixmap());
    marker->setText(number);
    marker->setStyleSheet("border-radius: 11px; color: " + css(AppColor::textSecondary) +
                          "; background: " + css(AppColor::surfaceSecondary) + ";");
  }
}

// Sets size, font and look together. The style sheet is replaced as a whole, so refresh can call
// this again on the same button to swap the accent look for the plain one.
void styleButton(QPushButton* button, bool accent) {
  button->setMinimumSize(260, 44);
  button->setFont(toQFont(AppFont::bodySemibold));
  button->setCursor(Qt::PointingHandCursor);
  button->setIconSize(QSize(14, 14));
  button->setStyleSheet(accent ? "QPushButton { border: none; border-radius: 10px; color: black; "
                                 "background: " +
                                     css(AppColor::accent) + "; padding: 0 16px; }"
                               : "QPushButton { border: 0.5px solid " + css(AppColor::border) +
                                     "; border-radius: 10px; color: " + css(AppColor::textPrimary) +
                                     "; background: " + css(AppColor::surfaceSecondary) +
                                     "; padding: 0 16px; }");
}

} // namespace

// The order matters: build already reads the model for a title, and the observer is connected
// after build because refresh uses widgets that build creates. The last refresh shows the starting
// state, for which no change signal arrives.
AgentConnectionView::AgentConnectionView(AgentCLISettings& settings,
                                         AgentNotesConnection& notesConnection, QWidget* parent,
                                         Pasteboard pasteboard)
    : QWidget(parent), model_(std::make_unique<AgentConnectionModel>(settings, notesConnection)),
      pasteboard_(std::move(pasteboard)) {
  build();
  modelObserver_ = model_->changed.connect([this] { refresh(); });
  refresh();
}

AgentConnectionView::~AgentConnectionView() {
  // The observer captures this, so it is removed while the model and the widgets still exist.
  model_->changed.disconnect(modelObserver_);
}

// Makes a function that writes to the system clipboard and answers false if there is none.
AgentConnectionView::Pasteboard AgentConnectionView::systemPasteboard() {
  return [](const std::string& text) {
    QClipboard* clipboard = QGuiApplication::clipboard();
    if (!clipboard)
      return false;
    clipboard->clear();
    clipboard->setText(QString::fromStdString(text));
    // QClipboard::setText reports nothing, so the text is read back, and only an exact match
    // counts as copied.
    return clipboard->text() == QString::fromStdString(text);
  };
}

void AgentConnectionView::build() {
  setObjectName("agentConnectionPage");
  // A QWidget subclass does not paint its style sheet background without this attribute. The
  // object name in the selector keeps that background off the child widgets.
  setAttribute(Qt::WA_StyledBackground);
  setStyleSheet("#agentConnectionPage { background: " + css(AppColor::background) + "; }");
  auto* page = new QVBoxLayout(this);
  page->setSpacing(16);
  page->setContentsMargins(0, 0, 0, 0);
  auto* title = label(AppFont::title, AppColor::textPrimary, this);
  title->setText("MCP & CLI");
  page->addWidget(title);

  card_ = new QFrame(this);
  card_->setObjectName("agentCard");
  card_->setStyleSheet("#agentCard { border: 0.5px solid " + css(AppColor::border) +
                       "; border-radius: 12px; background: " + css(AppColor::surface) + "; }");
  auto* cardLayout = new QVBoxLayout(card_);
  cardLayout->setSpacing(0);
  cardLayout->setContentsMargins(0, 0, 0, 0);
  cardLayout->addWidget(buildHeader());
  auto* separator = new QFrame(card_);
  separator->setFixedHeight(1);
  separator->setStyleSheet("background: " + css(AppColor::surfaceTertiary) + ";");
  cardLayout->addWidget(separator);
  cardLayout->addWidget(buildBody());
  // Resizes of the card now reach eventFilter. The model's observer is not connected until build
  // has returned, so an early resize cannot run refresh on a half-built page.
  card_->installEventFilter(this);
  // The card follows the width it is given; below 560 points its rows stack instead of
  // holding the page wider.
  card_->setMinimumWidth(1);
  page->addWidget(card_);

  footer_ = label(AppFont::caption, AppColor::textTertiary, this);
  footer_->setWordWrap(true);
  footer_->setAlignment(Qt::AlignCenter);
  footer_->setContentsMargins(24, 0, 24, 0);
  page->addWidget(footer_);
  page->addStretch(1);
}

// Lays out the provider tabs and the mode chips in one box layout, whose direction refresh turns
// when the card is narrow. Both groups are filled from lists, and tabs_ and chips_ keep the same
// order as the screen.
QWidget* AgentConnectionView::buildHeader() {
  auto* header = new QWidget(card_);
  headerLayout_ = new QBoxLayout(QBoxLayout::LeftToRight, header);
  headerLayout_->setContentsMargins(22, 12, 22, 12);
  headerLayout_->setSpacing(16);

  // Tabs that do not fit can still be scrolled to, though no scroll bar is shown.
  auto* scroll = new QScrollArea(header);
  scroll->setFrameShape(QFrame::NoFrame);
  scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  // A tab's hinted height of 32 plus the row's margins of 2 above and below makes 36.
  scroll->setFixedHeight(36);
  scroll->setWidgetResizable(true);
  scroll->setStyleSheet("background: transparent;");
  auto* row = new QWidget(scroll);
  row->setAccessibleName("Agent client");
  auto* rowLayout = new QHBoxLayout(row);
  rowLayout->setContentsMargins(0, 2, 0, 2);
  rowLayout->setSpacing(4);
  for (const auto& look : AgentConnectionModel::providers()) {
    auto* tab =
        new AgentClientTab(look.provider, look.displayName, look.assetName, look.symbolName, row);
    // The provider is copied into the handler, since the loop variable is gone by the time of a
    // click. The click does not mark the tab itself; refresh does so from the model.
    connect(tab, &QAbstractButton::clicked, this,
            [this, provider = look.provider] { model_->selectProvider(provider); });
    tabs_.push_back(tab);
    rowLayout->addWidget(tab);
  }
  // Takes up the spare width, so the tabs stay together at the left.
  rowLayout->addStretch(1);
  scroll->setWidget(row);
  headerLayout_->addWidget(scroll, 1);

  auto* chipsGroup = new QFrame(header);
  chipsGroup->setObjectName("chips");
  chipsGroup->setAccessibleName("Connection method");
  chipsGroup->setStyleSheet("#chips { border: 0.5px solid " + css(AppColor::border) +
                            "; border-radius: 12px; background: " + css(AppColor::surfaceTertiary) +
                            "; }");
  auto* chipsLayout = new QHBoxLayout(chipsGroup);
  chipsLayout->setContentsMargins(4, 4, 4, 4);
  chipsLayout->setSpacing(2);
  for (auto mode : {AgentConnectMode::mcp, AgentConnectMode::cli}) {
    auto* chip = new AgentModeChip(mode, chipsGroup);
    connect(chip, &QAbstractButton::clicked, this, [this, mode] { model_->selectMode(mode); });
    chips_.push_back(chip);
    chipsLayout->addWidget(chip);
  }
  // Keeps the chips at their natural size, while the scroll area with its stretch of 1 takes the
  // remaining width.
  chipsGroup->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
  headerLayout_->addWidget(chipsGroup, 0, Qt::AlignVCenter | Qt::AlignLeft);
  return header;
}

QWidget* AgentConnectionView::buildBody() {
  auto* body = new QWidget(card_);
  auto* layout = new QVBoxLayout(body);
  layout->setContentsMargins(22, 22, 22, 22);
  layout->setSpacing(20);

  badge_ = new QFrame(body);
  // The style sheet that refresh sets selects this name, so the badge's background and corners do
  // not spread to the icon and text inside.
  badge_->setObjectName("badge");
  auto* badgeLayout = new QHBoxLayout(badge_);
  badgeLayout->setContentsMargins(8, 4, 8, 4);
  badgeLayout->setSpacing(6);
  badgeIcon_ = new QLabel(badge_);
  badgeText_ = new QLabel(badge_);
  badgeText_->setFont(toQFont(AppFont::captionMedium));
  badgeLayout->addWidget(badgeIcon_);
  badgeLayout->addWidget(badgeText_);
  layout->addWidget(badge_, 0, Qt::AlignLeft);

  // Created without a parent: addLayout below hands it to the body's layout, which also moves the
  // two step widgets, made under card_, into body.
  stepsLayout_ = new QBoxLayout(QBoxLayout::LeftToRight);
  stepsLayout_->setSpacing(24);
  stepsLayout_->addWidget(buildStep1(), 1, Qt::AlignTop);
  stepsLayout_->addWidget(buildStep2(), 1, Qt::AlignTop);
  layout->addLayout(stepsLayout_);
  return body;
}

// Builds the copy step. Its marker stays at "1" and is not kept in a member, while the title,
// description, command and button text are set by refresh.
QWidget* AgentConnectionView::buildStep1() {
  auto* step = new QWidget(card_);
  auto* layout = new QVBoxLayout(step);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(8);
  auto* number = marker(step);
  styleMarker(number, "1", false);
  layout->addWidget(number);
  step1Title_ = label(AppFont::bodySemibold, AppColor::textPrimary, step);
  step1Description_ = label(AppFont::caption, AppColor::textSecondary, step);
  step1Description_->setWordWrap(true);
  layout->addWidget(step1Title_);
  layout->addWidget(step1Description_);

  disclosure_ = new QToolButton(step);
  disclosure_->setText("Setup command");
  disclosure_->setCheckable(true);
  disclosure_->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
  disclosure_->setAutoRaise(true);
  disclosure_->setFont(toQFont(AppFont::captionMedium));
  disclosure_->setStyleSheet("color: " + css(AppColor::textSecondary) + ";");
  // The toggle only tells the model. The arrow and the command box follow in refresh, so they show
  // the model's state and not the button's.
  connect(disclosure_, &QToolButton::toggled, this,
          [this](bool open) { model_->setShowSetupCommand(open); });
  layout->addWidget(disclosure_);

  commandBox_ = new QLabel(step);
  QFont mono = QFontDatabase::systemFont(QFontDatabase::FixedFont);
  // The system's fixed-width font brings its own size; this matches it to the caption text around
  // it.
  mono.setPointSizeF(AppFont::caption.size);
  commandBox_->setFont(mono);
  commandBox_->setWordWrap(true);
  commandBox_->setTextInteractionFlags(Qt::TextSelectableByMouse);
  commandBox_->setStyleSheet("color: " + css(AppColor::textSecondary) +
                             "; background: " + css(AppColor::surfaceTertiary) +
                             "; border-radius: 6px; padding: 8px;");
  layout->addWidget(commandBox_);
  layout->addStretch(1);
  // The stretch above may shrink to nothing, so this spacing keeps a gap of at least 16 above the
  // button.
  layout->addSpacing(16);

  copyButton_ = new QPushButton(step);
  styleButton(copyButton_, false);
  copyButton_->setIcon(
      QIcon(AgentSymbol::pixmap("doc.on.doc", toQColor(AppColor::textPrimary), 14)));
  // The model receives the page's own pasteboard_, so a function given to the constructor replaces
  // the system clipboard here too.
  connect(copyButton_, &QPushButton::clicked, this,
          [this] { model_->copySetupCommand(pasteboard_); });
  layout->addWidget(copyButton_, 0, Qt::AlignLeft);
  return step;
}

// Builds the access step. Its marker and button are left unstyled because their look depends on
// whether access is on, which refresh applies.
QWidget* AgentConnectionView::buildStep2() {
  auto* step = new QWidget(card_);
  auto* layout = new QVBoxLayout(step);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(8);
  step2Marker_ = marker(step);
  layout->addWidget(step2Marker_);
  auto* title = label(AppFont::bodySemibold, AppColor::textPrimary, step);
  // Read once, so the model must exist before build runs; refresh does not update this title.
  title->setText(QString::fromStdString(model_->step2Title()));
  layout->addWidget(title);
  step2Description_ = label(AppFont::caption, AppColor::textSecondary, step);
  step2Description_->setWordWrap(true);
  layout->addWidget(step2Description_);
  layout->addStretch(1);
  layout->addSpacing(16);
  accessButton_ = new QPushButton(step);
  connect(accessButton_, &QPushButton::clicked, this, [this] { model_->toggleAccess(); });
  layout->addWidget(accessButton_, 0, Qt::AlignLeft);
  return step;
}

// Passes the card's new width to the model and then lets the event go on, so the card still
// handles its own resize.
bool AgentConnectionView::eventFilter(QObject* watched, QEvent* event) {
  if (watched == card_ && event->type() == QEvent::Resize)
    model_->setPanelWidth(card_->width());
  return QWidget::eventFilter(watched, event);
}

// Both stacked queries read the direction from the live layout, so they answer what is shown and
// not what the model holds.
bool AgentConnectionView::headerStacked() const {
  return headerLayout_->direction() == QBoxLayout::TopToBottom;
}

bool AgentConnectionView::stepsStacked() const {
  return stepsLayout_->direction() == QBoxLayout::TopToBottom;
}

// Rewrites every state-dependent widget on each change, without tracking what changed. It calls
// none of the model's setters, so it does not start another round of change signals by itself.
void AgentConnectionView::refresh() {
  const auto& m = *model_;
  for (auto* tab : tabs_)
    tab->setSelected(tab->provider() == m.provider());
  for (auto* chip : chips_)
    chip->setSelected(chip->option() == m.mode());

  // One flag turns both layouts, so the header and the steps stack at the same width.
  bool narrow = m.isNarrow();
  headerLayout_->setDirection(narrow ? QBoxLayout::TopToBottom : QBoxLayout::LeftToRight);
  headerLayout_->setSpacing(narrow ? 8 : 16);
  stepsLayout_->setDirection(narrow ? QBoxLayout::TopToBottom : QBoxLayout::LeftToRight);

  bool on = m.isEnabled();
  QColor badgeColor = toQColor(on ? AppColor::accent : AppColor::textSecondary);
  badgeIcon_->setPixmap(AgentSymbol::pixmap(m.badgeSymbol(), badgeColor, 11));
  badgeText_->setText(QString::fromStdString(m.status()));
  badgeText_->setStyleSheet("color: " + badgeColor.name(QColor::HexArgb) + ";");
  badge_->setStyleSheet("#badge { border-radius: 6px; background: " +
                        (on ? accentTint() : css(AppColor::surfaceSecondary)) + "; }");
  badge_->setAccessibleName(QString::fromStdString(m.badgeAccessibilityLabel()));

  step1Title_->setText(QString::fromStdString(m.step1Title()));
  step1Description_->setText(QString::fromStdString(m.step1Description()));
  bool mcp = m.mode() == AgentConnectMode::mcp;
  disclosure_->setVisible(mcp);
  disclosure_->setArrowType(m.showSetupCommand() ? Qt::DownArrow : Qt::RightArrow);
  commandBox_->setText(QString::fromStdString(m.setupCommand()));
  // In mcp mode the command stays hidden until the disclosure is opened; in the other mode there
  // is no disclosure, so the command is always visible. With mcp true and showSetupCommand false,
  // the result is false and the box is hidden.
  commandBox_->setVisible(!mcp || m.showSetupCommand());
  copyButton_->setText(QString::fromStdString(m.copyButtonTitle()));

  styleMarker(step2Marker_, "2", on);
  step2Description_->setText(QString::fromStdString(m.step2Description()));
  accessButton_->setText(QString::fromStdString(m.accessButtonTitle()));
  // The accent look goes to the button while access is off, when turning it on is the next step;
  // once on, the button becomes plain and the marker shows the check mark.
  styleButton(accessButton_, !on);
  // The icon is a pixmap that ignores the style sheet, so its colour is chosen here to match the
  // button's text: black on the accent, textPrimary otherwise.
  accessButton_->setIcon(QIcon(AgentSymbol::pixmap(
      m.accessButtonSymbol(), on ? toQColor(AppColor::textPrimary) : QColor(Qt::black), 14)));
  footer_->setText(QString::fromStdString(m.footerNote()));
}

} // namespace orv
