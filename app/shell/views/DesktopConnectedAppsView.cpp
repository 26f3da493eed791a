/*
 * Shows the integrations as a card of rows above a card with two fixed settings rows, in a
 * scrolling column of limited width. The constructor builds the frame once; only the plugin rows
 * are remade, by rebuild(), at construction and whenever the integration manager signals a change.
 * Clicks on a Manage button or a settings row end in openSettings_ with a category and an optional
 * section. The page keeps no copy of a plugin's state: each row is made from what the plugin
 * reports at that moment.
 */
#include "app/shell/views/DesktopConnectedAppsView.h"

#include "app/design/AppColor.h"
#include "app/design/AppFont.h"
#include "app/design/views/QtTokens.h"
#include "app/design/views/ShellButtonBody.h"
#include "app/dictation/take/views/SymbolGlyph.h"
#include "app/integrations/IntegrationManager.h"
#include "app/shell/ConnectedAppsPageText.h"
#include "app/shell/views/ServiceIcon.h"

#include <QBoxLayout>
#include <QFrame>
#include <QLabel>
#include <QPainter>
#include <QScrollArea>

namespace orv {
namespace {

// A symbol of the row drawn in a fixed frame; not read out.
class RowSymbol : public QWidget {
public:
  RowSymbol(const char* name, double points, FontWeight weight, const DynamicColor& color,
            QSize frame)
      : name_(name), points_(points), weight_(weight), color_(color) {
    setFixedSize(frame);
    // The symbol lies on top of a clickable row; without this it would take the clicks meant for
    // the button below it.
    setAttribute(Qt::WA_TransparentForMouseEvents);
  }

protected:
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    // Only medium is told apart here; any other weight is drawn as normal.
    SymbolGlyph::draw(painter, name_, rect(), points_,
                      weight_ == FontWeight::medium ? QFont::Medium : QFont::Normal,
                      toQColor(color_));
  }

private:
  // The text is not copied, so it must outlive the widget; the callers pass string literals.
  const char* name_;
  double points_;
  FontWeight weight_;
  // Held by reference and turned into a colour at each paint, so it must be a lasting token such
  // as those of AppColor, not a temporary.
  const DynamicColor& color_;
};

} // namespace

DesktopConnectedAppsView::DesktopConnectedAppsView(IntegrationManager& integrationManager,
                                                   OpenSettings openSettings,
                                                   std::function<bool()> calendarOn,
                                                   QWidget* parent)
    : QWidget(parent), integrationManager_(integrationManager),
      openSettings_(std::move(openSettings)), calendarOn_(std::move(calendarOn)),
      scroll_(new QScrollArea(this)) {
  setObjectName("connectedAppsPage");
  auto* outer = new QVBoxLayout(this);
  outer->setContentsMargins(0, 0, 0, 0);
  outer->addWidget(scroll_);
  setAutoFillBackground(true);
  QPalette palette = this->palette();
  palette.setColor(QPalette::Window, toQColor(AppColor::surface));
  setPalette(palette);

  scroll_->setFrameShape(QFrame::NoFrame);
  // The canvas follows the viewport's width, which lets the column shrink and its texts wrap. With
  // both bars hidden the page still scrolls by wheel.
  scroll_->setWidgetResizable(true);
  scroll_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  scroll_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  // The viewport and the canvas paint no background, so the page's own surface colour shows
  // through.
  scroll_->viewport()->setAutoFillBackground(false);

  auto* canvas = new QWidget;
  canvas->setAutoFillBackground(false);
  auto* centring = new QHBoxLayout(canvas);
  centring->setContentsMargins(0, 0, 0, 0);
  auto* column = new QWidget(canvas);
  column->setObjectName("connectedAppsColumn");
  column->setMaximumWidth(shellPageMaxWidth);
  // The column takes all the width up to its maximum; the stretches then share what is left.
  centring->addStretch(1);
  centring->addWidget(column, 10000, Qt::AlignTop);
  centring->addStretch(1);

  auto* layout = new QVBoxLayout(column);
  layout->setContentsMargins(24, 24, 24, 24);
  layout->setSpacing(24);
  layout->addWidget(buildHeader());

  // The card and its layout are kept for the page's lifetime; rebuild() only empties and refills
  // the layout, so it must not run before this point.
  pluginsCard_ = tokenRoundedFrame(AppColor::surfaceSecondary, 16, "pluginsCard", column);
  pluginsLayout_ = new QVBoxLayout(pluginsCard_);
  pluginsLayout_->setContentsMargins(0, 0, 0, 0);
  pluginsLayout_->setSpacing(1);
  layout->addWidget(pluginsCard_);

  QFrame* settingsCard = tokenRoundedFrame(AppColor::surfaceSecondary, 16, "settingsCard", column);
  auto* settingsLayout = new QVBoxLayout(settingsCard);
  settingsLayout->setContentsMargins(0, 0, 0, 0);
  settingsLayout->setSpacing(1);
  // With no section the click opens the category as a whole; the Contacts row below names the
  // section to go to.
  settingsLayout->addWidget(buildSettingsRow("terminal", "AI agent",
                                             "Choose an agent for reviewed note and meeting "
                                             "handoffs.",
                                             SettingsCategory::agent, std::nullopt));
  settingsLayout->addWidget(buildSettingsRow("person.crop.circle", "Contacts",
                                             "Manage contact permission and note linking.",
                                             SettingsCategory::plugins, "Contacts"));
  layout->addWidget(settingsCard);
  layout->addStretch(1);

  // The canvas is handed over once its layout is in place, as QScrollArea needs to size it; the
  // scroll area then owns it.
  scroll_->setWidget(canvas);
  // The signal tells only of later changes, so the first rows have to be made here.
  rebuild();
  // The registry passes on every plugin's change as its own.
  changedConnection_ = integrationManager_.changed.connect([this] { rebuild(); });
}

DesktopConnectedAppsView::~DesktopConnectedAppsView() {
  // The slot captures this page, and the manager is only borrowed and may live on; a change
  // signalled later would otherwise call into a destroyed page.
  integrationManager_.changed.disconnect(changedConnection_);
}

QWidget* DesktopConnectedAppsView::buildHeader() {
  auto* header = new QWidget;
  auto* layout = new QVBoxLayout(header);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(8);
  layout->addWidget(tokenLabel("Connected apps", AppFont::pageTitle, AppColor::textPrimary));
  layout->addWidget(tokenLabel("Optional account connections for your saved notes.", AppFont::body,
                               AppColor::textSecondary));
  layout->addWidget(wrappedTokenLabel(
      "Dictating into a focused input only captures your note. It does not connect accounts or "
      "grant an AI agent access to your notes.",
      AppFont::caption, AppColor::textSecondary));
  return header;
}

// Throws away all rows and makes them again in the manager's order. The old widgets are deleted at
// once, not later, so nothing may keep a pointer to a row or its parts over a change.
void DesktopConnectedAppsView::rebuild() {
  while (QLayoutItem* item = pluginsLayout_->takeAt(0)) {
    // A layout item does not own its widget, so both have to be deleted. takeAt(0) gives null once
    // the layout is empty, which ends the loop.
    delete item->widget();
    delete item;
  }
  for (size_t i = 0; i < integrationManager_.plugins().size(); ++i)
    pluginsLayout_->addWidget(buildPluginRow(i));
}

// The index is not checked here; it must be below the number of plugins, as it is in rebuild()'s
// loop.
QWidget* DesktopConnectedAppsView::buildPluginRow(size_t index) {
  const auto plugin = integrationManager_.plugins()[index];
  auto* row = new QWidget;
  row->setObjectName(QString::fromStdString("pluginRow_" + plugin->id()));
  auto* layout = new QHBoxLayout(row);
  layout->setContentsMargins(16, 12, 16, 12);
  layout->setSpacing(12);

  QFrame* tile = tokenRoundedFrame(AppColor::surfaceTertiary, 6, "iconTile", row);
  // The 50-point icon centred in 62 leaves an edge of 6 on each side.
  tile->setFixedSize(62, 62);
  auto* tileLayout = new QHBoxLayout(tile);
  tileLayout->setContentsMargins(0, 0, 0, 0);
  tileLayout->addWidget(new ServiceIcon(plugin, 50, tile), 0, Qt::AlignCenter);
  layout->addWidget(tile, 0, Qt::AlignTop);

  auto* texts = new QVBoxLayout;
  texts->setSpacing(4);
  texts->addWidget(tokenLabel(QString::fromStdString(plugin->displayName()), AppFont::bodySemibold,
                              AppColor::textPrimary));
  texts->addWidget(wrappedTokenLabel(QString::fromStdString(integrationRowDescription(*plugin)),
                                     AppFont::caption, AppColor::textSecondary));
  // A calendar whose switch on the Plugins page is off is connected but not used.
  const bool inUse =
      plugin->category() != IntegrationCategory::calendar || !calendarOn_ || calendarOn_();
  // Categories other than calendar always count as in use, and so does a calendar when no
  // calendarOn_ was given. The switch is asked while the row is built. A connected calendar with
  // the switch off gets the text that says so, in the secondary colour instead of the accent.
  const ConnectionStatusText status =
      connectionStatusText(plugin->connectionState(), inUse, plugin->isSetUp());
  QLabel* statusLabel =
      tokenLabel(QString::fromStdString(status.text), AppFont::captionMedium, *status.color);
  statusLabel->setObjectName("status");
  texts->addWidget(statusLabel);
  layout->addLayout(texts, 1);
  layout->addSpacing(12);

  // Only e-mail and calendar have a section to manage; messaging, automation and export rows get
  // no button.
  if (const auto section = manageSection(plugin->category())) {
    auto* manage = new ShellButtonBody(DesktopShellButtonStyle{}, row);
    manage->setObjectName("manage");
    // The caption is the same in every row, so the accessible name adds the plugin's name to tell
    // the buttons apart.
    manage->setAccessibleName(QString::fromStdString("Manage " + plugin->displayName()));
    manage->setLabelFill([] { return toQColor(AppColor::surfaceTertiary); }, 6);
    QLabel* caption = tokenLabel("Manage", AppFont::captionMedium, AppColor::textPrimary);
    caption->setContentsMargins(12, 0, 12, 0);
    caption->setMinimumHeight(28);
    caption->setAlignment(Qt::AlignCenter);
    manage->content()->addWidget(caption);
    // The section is captured by value, since the local one is gone by the time of a click. The
    // connection ends with the button when the row is remade.
    connect(manage, &QAbstractButton::clicked, this, [this, section] {
      if (openSettings_)
        openSettings_(SettingsCategory::plugins, section);
    });
    layout->addWidget(manage, 0, Qt::AlignTop);
  }
  return row;
}

// Makes a row that is one large button: symbol, texts, and a chevron at the right. It has no
// parent yet; the layout it is added to gives it one, and with that an owner.
ShellButtonBody* DesktopConnectedAppsView::buildSettingsRow(const char* symbol, const char* title,
                                                            const char* subtitle,
                                                            SettingsCategory category,
                                                            std::optional<std::string> section) {
  auto* row = new ShellButtonBody(DesktopShellButtonStyle{});
  row->setObjectName(QString("settingsRow_") + title);
  row->setAccessibleName(QString("Open ") + title + " settings");
  auto* label = row->content();
  label->setContentsMargins(16, 12, 16, 12);
  label->setSpacing(12);
  label->addWidget(
      new RowSymbol(symbol, 18, FontWeight::regular, AppColor::textSecondary, QSize(24, 24)), 0,
      Qt::AlignTop);
  auto* texts = new QVBoxLayout;
  texts->setSpacing(4);
  texts->addWidget(tokenLabel(title, AppFont::bodySemibold, AppColor::textPrimary));
  texts->addWidget(wrappedTokenLabel(subtitle, AppFont::caption, AppColor::textSecondary));
  // The texts take all the spare width, which pushes the chevron to the right edge.
  label->addLayout(texts, 1);
  label->addSpacing(12);
  label->addWidget(
      new RowSymbol("chevron.right", 11, FontWeight::medium, AppColor::textTertiary, QSize(12, 16)),
      0, Qt::AlignVCenter);
  // An empty openSettings_ makes the click do nothing. Category and section are copied into the
  // handler, as the arguments do not outlive this call.
  connect(row, &QAbstractButton::clicked, this, [this, category, section] {
    if (openSettings_)
      openSettings_(category, section);
  });
  return row;
}

} // namespace orv
