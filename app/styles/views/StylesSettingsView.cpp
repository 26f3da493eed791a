/*
 * Builds the styles page from Qt widgets and keeps it in step with a shared model. Menu entries in
 * the rows and buttons on the cards set a model field or call a model action; the change signal of
 * the model or the store then runs redraw(), which refills the rows and cards and lets
 * syncPresentations() open or close sheets and message boxes to match the fields. Replaced widgets
 * are hidden first and deleted later, because the click that led to the redraw may still be
 * running inside one of them. Chat exports are parsed on the worker executor and their result
 * reaches the model through the main one.
 */
#include "app/styles/views/StylesSettingsView.h"

#include "app/design/DesignColor.h"
#include "app/design/views/QtTokens.h"
#include "app/dictation/styler/OnDeviceStyleModel.h"
#include "app/dictation/styler/StylingEngineName.h"
#include "app/dictation/take/views/SourceAppIcon.h"
#include "app/settings/views/SettingsCard.h"
#include "app/settings/views/SettingsDivider.h"
#include "app/settings/views/SoftButton.h"
#include "app/styles/PersonStyleStore.h"
#include "app/styles/PersonStyleWriter.h"
#include "app/styles/WhatsAppExportFiles.h"
#include "app/styles/text/PersonStyleHabits.h"
#include "app/styles/views/AddStyleSheet.h"
#include "app/styles/views/ExportPickerSheet.h"
#include "app/styles/views/PasteMessageSheet.h"
#include "app/styles/views/StyleChipFlow.h"
#include "app/styles/views/StyleMenuChip.h"
#include "base/Executor.h"
#include "base/UnicodeText.h"
#include "platform/hotkeys/HotkeyNames.h"

#include <QApplication>
#include <QDragEnterEvent>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QMessageBox>
#include <QMimeData>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QToolButton>
#include <QUrl>
#include <QVBoxLayout>

namespace orv {

namespace {

// The colour is read from the palette at the call and written into the style text as a fixed
// value, so a label keeps it until it is built again. The closing semicolon lets callers append
// further rules.
QString secondary() {
  return "color: " + QApplication::palette().color(QPalette::PlaceholderText).name() + ";";
}

// The font is set before the style text, and the callers' styles name colours, borders and padding
// but no font, so the point size and weight given here stay in force.
QLabel* label(const std::string& text, double points, int weight, const QString& style,
              QWidget* parent) {
  auto* out = new QLabel(QString::fromStdString(text), parent);
  QFont font = out->font();
  font.setPointSizeF(points);
  font.setWeight(QFont::Weight(weight));
  out->setFont(font);
  out->setStyleSheet(style);
  return out;
}

QString ink() {
  return "color: " + toQColor(DesignColor::ink).name() + ";";
}

// The section heading: upper case, 11-point medium, spaced letters, muted, 4 points in.
QLabel* sectionHeading(const std::string& title, QWidget* parent) {
  // The capitals are made in the text itself, so the accessible name below is set from the
  // original title and a screen reader gets normal case.
  auto* heading = label(UnicodeText::uppercased(title), 11, QFont::Medium,
                        "color: " + toQColor(DesignColor::muted).name() + ";", parent);
  // Starts from the font label() has just set and adds the spacing to that copy; a fresh QFont
  // would lose the 11-point medium setting.
  QFont font = heading->font();
  font.setLetterSpacing(QFont::AbsoluteSpacing, 1.2);
  heading->setFont(font);
  heading->setContentsMargins(4, 0, 0, 0);
  heading->setAccessibleName(QString::fromStdString(title));
  heading->setAccessibleDescription("heading");
  return heading;
}

// The returned column sits in its own box on the page, so its 8-pixel spacing applies within the
// section while the page's 24 separates one section from the next.
QVBoxLayout* section(QVBoxLayout* page, QWidget* parent) {
  auto* box = new QWidget(parent);
  auto* column = new QVBoxLayout(box);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(8);
  page->addWidget(box);
  return column;
}

// A row's application icon: the site's or application's icon, else a filled tile with the
// application's initial (an outlined symbol there reads as a check box).
class RowIcon : public QWidget {
public:
  RowIcon(SourceAppIcon icon, QWidget* parent) : QWidget(parent), icon_(std::move(icon)) {
    setFixedSize(28, 28);
    setObjectName("styleRowIcon");
    setAccessibleName(QString::fromStdString(icon_.appName.value_or("")) + " icon");
  }

  // Asked again at each paint instead of being stored, so the choice between icon and initial
  // follows what the icon holds at that moment.
  bool drawsInitial() const { return icon_.image().isNull(); }

protected:
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // The clip is set before the two cases part, so the icon and the coloured tile both get the
    // same rounded corners.
    QPainterPath clip;
    clip.addRoundedRect(QRectF(rect()), 7, 7);
    painter.setClipPath(clip);
    if (!drawsInitial()) {
      // The last argument is true on a dark window: the palette's window colour has a lightness
      // from 0 to 255, and below 128 counts as dark.
      icon_.paint(painter, QRectF(rect()), palette().color(QPalette::Window).lightness() < 128);
      return;
    }
    static const QColor tiles[] = {QColor(0x25, 0xD3, 0x66), QColor(0x4A, 0x15, 0x4B),
                                   QColor(0xF5, 0x9E, 0x0B), QColor(0x3B, 0x82, 0xF6),
                                   QColor(0xDB, 0x27, 0x77)};
    const QString name = QString::fromStdString(icon_.appName.value_or("?"));
    // The hash picks the tile, so one name keeps one colour across repaints. With five tiles, a
    // hash of 12 gives 12 % 5 = 2, the third colour. An icon without a name uses "?" both for the
    // hash and as the letter.
    painter.fillRect(rect(), tiles[qHash(name) % std::size(tiles)]);
    QFont font = painter.font();
    font.setPixelSize(15);
    font.setWeight(QFont::Bold);
    painter.setFont(font);
    painter.setPen(Qt::white);
    painter.drawText(QRectF(rect()), Qt::AlignCenter, name.left(1).toUpper());
  }

private:
  SourceAppIcon icon_;
};

// The dashed zone that takes a chat export; accent outline while a file is over it.
class DropZone : public QWidget {
public:
  // Keeps a reference to the model's flag, not a copy: after the flag changes, update() is enough
  // to show it, and the flag has to exist for as long as the zone paints.
  DropZone(const bool& targeted, QWidget* parent) : QWidget(parent), targeted_(targeted) {}

protected:
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPen pen(toQColor(targeted_ ? DesignColor::accent : DesignColor::outline), 1.5);
    // Qt counts dash lengths in pen widths, hence the division: 5 / 1.5 times the 1.5 pen draws a
    // 5-pixel dash, followed by a 4-pixel gap.
    pen.setDashPattern({5 / 1.5, 4 / 1.5});
    painter.setPen(pen);
    // Half the pen width (0.75) is taken off each side, since the stroke is centred on its path
    // and its outer half would otherwise be cut off at the widget's edge.
    painter.drawRoundedRect(QRectF(rect()).adjusted(0.75, 0.75, -0.75, -0.75), 16, 16);
  }

private:
  const bool& targeted_;
};

// Hidden now, deleted once the running event is over (it may be one of the widget's own).
void retire(QWidget* widget) {
  // Layout items that hold a spacer or a nested layout have no widget, so callers may pass on
  // item->widget() unchecked.
  if (!widget)
    return;
  widget->hide();
  // The name is dropped because the widget stays in the tree until the event loop deletes it; a
  // lookup by object name would otherwise find the old widget beside its replacement.
  widget->setObjectName("");
  widget->deleteLater();
}

QPushButton* plainButton(const std::string& title, QWidget* parent) {
  auto* button = new QPushButton(QString::fromStdString(title), parent);
  button->setFlat(true);
  QFont font = button->font();
  font.setPointSizeF(11);
  font.setWeight(QFont::DemiBold);
  button->setFont(font);
  button->setCursor(Qt::PointingHandCursor);
  button->setStyleSheet("QPushButton { border: none; padding: 0; " + ink() + " }");
  return button;
}

} // namespace

// env_ is declared before the model in the class, so it is already filled when the model takes the
// settings and store from it. Both are references, so their owners must outlive this page.
StylesSettingsView::StylesSettingsView(Environment environment, QWidget* parent)
    : QWidget(parent), env_(std::move(environment)),
      model_(std::make_shared<StylesSettingsModel>(env_.defaults, env_.store)) {
  setObjectName("stylesSettingsView");
  setAcceptDrops(true);
  auto* page = new QVBoxLayout(this);
  page->setContentsMargins(0, 0, 0, 0);
  page->setSpacing(24);

  note_ = label("", 11, QFont::Normal, "", this);
  note_->setObjectName("stylesAvailabilityNote");
  note_->setWordWrap(true);
  note_->setStyleSheet(ink() +
                       "background: " + QApplication::palette().color(QPalette::Button).name() +
                       "; border-radius: 6px; padding: 12px;");
  page->addWidget(note_);

  auto* apps = section(page, this);
  apps->addWidget(sectionHeading("Each app's style", this));
  rowsHolder_ = new QVBoxLayout;
  rowsHolder_->setContentsMargins(0, 0, 0, 0);
  apps->addLayout(rowsHolder_);
  const HotkeyNames keys(env_.defaults);
  // The wording is settled once here and redraw() does not touch it: "press" plus one shortcut
  // where keys are desktop shortcuts, otherwise "hold" one key "with" the other.
  auto* footnote =
      label("Used when you " +
                (keys.keysAreDesktopShortcuts() ? "press " + keys.commandFn()
                                                : "hold " + keys.command() + " with " + keys.fn()) +
                ". An app with sample messages writes in the style it learnt from "
                "them, whoever the message is to.",
            12, QFont::Normal, secondary(), this);
  footnote->setWordWrap(true);
  footnote->setContentsMargins(4, 0, 0, 0);
  apps->addWidget(footnote);

  auto* people = section(page, this);
  people->addWidget(sectionHeading("App styles", this));
  cards_ = new QVBoxLayout;
  cards_->setContentsMargins(0, 0, 0, 0);
  cards_->setSpacing(8);
  people->addLayout(cards_);

  dropZone_ = new DropZone(model_->dropTargeted, this);
  dropZone_->setObjectName("stylesDropZone");
  auto* line = new QHBoxLayout(dropZone_);
  line->setContentsMargins(16, 16, 16, 16);
  line->setSpacing(4);
  line->addStretch(1);
  line->addWidget(
      label("Drop a WhatsApp chat export here,", 11, QFont::Normal, secondary(), dropZone_));
  auto* choose = plainButton("choose one", dropZone_);
  line->addWidget(choose);
  line->addWidget(label("or", 11, QFont::Normal, secondary(), dropZone_));
  auto* add = plainButton("Add a style", dropZone_);
  line->addWidget(add);
  line->addStretch(1);
  people->addWidget(dropZone_);
  page->addStretch(1);
  connect(choose, &QPushButton::clicked, this, [this] { chooseExportFile(); });
  // The button opens nothing itself. Setting the field notifies the page, and syncPresentations()
  // then makes the sheet.
  connect(add, &QPushButton::clicked, this, [this] { model_->set(model_->addingPerson, true); });

  model_->changed.connect([this] { redraw(); });
  // The store is not owned by the page and can outlive it, so the connection's id is kept for the
  // destructor to disconnect.
  storeConnection_ = env_.store.changed.connect([this] { redraw(); });
  // Comes last because it uses the note, the row holder, the card column and the drop zone made
  // above, and it gives the page its first rows and cards.
  redraw();
}

// The store is disconnected first, so that it cannot call redraw() on a page being torn down. The
// sheets are deleted here rather than left to QWidget, which would delete its children after the
// members, model and environment included, are gone. Pointers to sheets not standing are null, and
// deleting null does nothing.
StylesSettingsView::~StylesSettingsView() {
  env_.store.changed.disconnect(storeConnection_);
  for (QWidget* sheet : std::initializer_list<QWidget*>{addSheet_, pasteSheet_, pickerSheet_,
                                                        trySheet_, confirmation_, alert_})
    delete sheet;
}

// Asks anew each time the page is shown, so a model that became usable or unusable in the meantime
// is noticed.
void StylesSettingsView::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  probeAvailability();
}

// Without a model, or without a function to supply one, nothing is asked and the last known reason
// stays as it was.
void StylesSettingsView::probeAvailability() {
  std::shared_ptr<OnDeviceStyleModel> model = env_.model ? env_.model() : nullptr;
  if (!model)
    return;
  model->unavailableReason(
      tabOwner().bindOn(env_.main, [](StylesSettingsModel& tab, std::optional<std::string> reason) {
        // An answer equal to the last one is dropped; passing it to set() would rebuild every row
        // and card each time the page is shown.
        if (tab.unavailableReason != reason)
          tab.set(tab.unavailableReason, reason);
      }));
}

void StylesSettingsView::redraw() {
  // The text depends on whether a local model is set up, while the line below decides visibility
  // by whether a reason is present. The reason's own wording is not displayed.
  note_->setText(StylingEngineName::hasLocalModel(env_.defaults)
                     ? "Your local model is not answering, so an app with a learnt style pastes "
                       "exactly what you said."
                     : "No local model is set up on this computer, so an app with a learnt style "
                       "pastes exactly what you said.");
  note_->setVisible(model_->unavailableReason.has_value());
  buildRows();
  buildCards();
  dropZone_->update();
  syncPresentations();
}

// Gives null for an application without a row. The menu belongs to its row's chip and is replaced
// at the next redraw, so a caller must not keep the pointer beyond that.
QMenu* StylesSettingsView::rowMenu(const std::string& appId) const {
  auto found = menus_.find(appId);
  return found == menus_.end() ? nullptr : found->second;
}

// Runs on every redraw. The rows are always made afresh; the card around them is replaced when the
// model's revision differs from the one it was built for, and on the first call, when there is
// none.
void StylesSettingsView::buildRows() {
  // A new revision is a new card; otherwise the same card is filled again.
  if (!rowsCard_ || builtRevision_ != model_->revision) {
    // Later: a menu action or button of the old rows may be what is running now.
    if (rowsCard_) {
      rowsCard_->hide();
      rowsCard_->setObjectName("");
      rowsCard_->deleteLater();
    }
    rowsCard_ = new SettingsCard(this);
    rowsCard_->setObjectName("stylesAppRows");
    rowsCard_->setProperty("revision", model_->revision);
    rowsCard_->column(0, 0);
    rowsHolder_->addWidget(rowsCard_);
    builtRevision_ = model_->revision;
  }
  auto* column = qobject_cast<QVBoxLayout*>(rowsCard_->content()->layout());
  // takeAt() hands over the layout item but not its widget. The item can be deleted at once, while
  // the widget may hold the menu whose action is running and has to go through retire().
  while (QLayoutItem* item = column->takeAt(0)) {
    retire(item->widget());
    delete item;
  }
  // The stored pointers belong to chips that are about to be deleted, so they are dropped before
  // the new rows fill the map.
  menus_.clear();
  const std::vector<PersonStyle> people = model_->people();
  bool first = true;
  for (const StyleApp& app : model_->apps()) {
    // A divider goes in front of each row but the first, so three applications get two dividers
    // and none at either end.
    if (!first)
      column->addWidget(new SettingsDivider(rowsCard_->content()));
    first = false;
    auto* row = new QWidget(rowsCard_->content());
    row->setObjectName(QString::fromStdString("styleRow:" + app.id()));
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(22, 12, 22, 12);
    layout->setSpacing(12);
    SourceAppIcon icon;
    icon.bundleId = app.bundleId;
    icon.appName = app.name;
    icon.size = 28;
    icon.fallbackSymbol = "app";
    icon.host = app.host;
    layout->addWidget(new RowIcon(icon, row));
    layout->addWidget(label(app.name, 14, QFont::DemiBold, ink(), row));
    layout->addStretch(1);

    const auto current = model_->currentStyle(app);
    auto* chip = new StyleMenuChip(row);
    chip->setObjectName("styleChip");
    // The down arrow is part of the text and stands in for the menu indicator that the style sheet
    // below hides.
    chip->setText(QString::fromStdString(current.chipText() + "  \u2304"));
    // Read without the glyph, with the app it styles.
    chip->setAccessibleName(QString::fromStdString(current.chipText()));
    chip->setAccessibleDescription(QString::fromStdString("Style for " + app.name));
    QFont font = chip->font();
    font.setPointSizeF(11);
    font.setWeight(QFont::Medium);
    chip->setFont(font);
    QColor accent = toQColor(DesignColor::accent);
    QColor outline = accent;
    outline.setAlphaF(0.5);
    // A learnt style shows accent text with a half-transparent accent border, a preset shows ink
    // with a hairline. The borders are written as HexArgb because the plain name() leaves out the
    // alpha value.
    chip->setStyleSheet(
        QString("QToolButton { background: %1; color: %2; border: 1px solid %3; border-radius: "
                "6px; padding: 4px 8px; } QToolButton::menu-indicator { image: none; width: 0; }")
            .arg(QApplication::palette().color(QPalette::Button).name(),
                 current.person ? accent.name() : toQColor(DesignColor::ink).name(),
                 current.person ? outline.name(QColor::HexArgb)
                                : toQColor(DesignColor::hairline).name(QColor::HexArgb)));
    auto* menu = new QMenu(chip);
    menu->addSection("Presets");
    for (auto preset : OnboardingStylePresets::all()) {
      auto* action = menu->addAction(QString::fromStdString(OnboardingStylePresets::title(preset)));
      action->setCheckable(true);
      // The person test is needed because the row's preset field holds a value even when a person
      // style applies; without it a preset and a learnt style could both be ticked.
      action->setChecked(!current.person && current.preset == preset);
      connect(action, &QAction::triggered, this,
              [this, app, preset] { model_->choosePreset(app, preset); });
    }
    menu->addSection("Learnt from your samples");
    for (const auto& person : people) {
      auto* action = menu->addAction(QString::fromStdString(person.name + " style"));
      action->setCheckable(true);
      action->setChecked(current.person && current.person->id == person.id);
      // The application and the style are captured by value: both the loop variables and the list
      // they come from are gone by the time the user picks an entry.
      connect(action, &QAction::triggered, this,
              [this, app, person] { model_->choosePersonStyle(app, person); });
    }
    if (auto learn = model_->learnEntry(app)) {
      auto* action = menu->addAction(QString::fromStdString(*learn));
      connect(action, &QAction::triggered, this, [this, app] { model_->learnNewStyle(app); });
    }
    chip->setStyleMenu(menu);
    menus_[app.id()] = menu;
    layout->addWidget(chip);
    column->addWidget(row);
  }
}

// Every card is replaced on each redraw, even if one style changed. The costly part, learning the
// habits, is spared by the cache that personCard() keeps.
void StylesSettingsView::buildCards() {
  while (QLayoutItem* item = cards_->takeAt(0)) {
    retire(item->widget());
    delete item;
  }
  for (const auto& person : model_->people())
    cards_->addWidget(personCard(person));
}

// The button handlers hold a copy of the style as it was at this drawing. A change in the store
// redraws the page, and with it come new cards holding the new copy.
QWidget* StylesSettingsView::personCard(const PersonStyle& person) {
  auto* card = new SettingsCard(this);
  card->setObjectName(QString::fromStdString("personCard:" + person.id));
  auto* column = card->column(22, 16);
  QWidget* content = card->content();
  QColor accent = toQColor(DesignColor::accent);

  auto* header = new QWidget(content);
  auto* headerRow = new QHBoxLayout(header);
  headerRow->setContentsMargins(0, 0, 0, 0);
  headerRow->setSpacing(12);
  QColor avatarFill = accent;
  avatarFill.setAlphaF(0.16);
  // Takes the first grapheme, not the first byte or code point, so a letter with a combining
  // accent stays whole. The 20-pixel radius on the 40 by 40 label makes a circle.
  auto* avatar =
      label(UnicodeText::uppercased(UnicodeText::graphemePrefix(person.firstName(), 1)), 14,
            QFont::DemiBold,
            "color: " + accent.name() + "; background: " + avatarFill.name(QColor::HexArgb) +
                "; border-radius: 20px;",
            header);
  avatar->setFixedSize(40, 40);
  avatar->setAlignment(Qt::AlignCenter);
  headerRow->addWidget(avatar);
  auto* titles = new QVBoxLayout;
  titles->setSpacing(2);
  titles->addWidget(label(person.name + " style", 14, QFont::DemiBold, ink(), header));
  auto* counts =
      label(StylesSettingsModel::sampleCountsText(person), 11, QFont::Normal, secondary(), header);
  counts->setObjectName("sampleCounts");
  titles->addWidget(counts);
  headerRow->addLayout(titles, 1);
  column->addWidget(header);

  // The habits are learnt afresh at every drawing.
  // Learnt from the samples; a style unchanged since the last drawing gives the same chips, so
  // they are learnt again only when the style changed.
  auto& cached = habitChips_[person.id];
  // A style seen for the first time has an empty first half, so its chips are learnt here. The
  // entry is found by id but the whole style is compared, so an edit that keeps the id still
  // refreshes the chips.
  if (!cached.first || *cached.first != person)
    cached = {person, PersonStyleHabits::init(person).chips()};
  const std::vector<std::string>& chips = cached.second;
  if (!chips.empty()) {
    auto* habits = new QWidget(content);
    auto* habitsColumn = new QVBoxLayout(habits);
    habitsColumn->setContentsMargins(0, 0, 0, 0);
    habitsColumn->setSpacing(8);
    habitsColumn->addWidget(sectionHeading("What it picked up", habits));
    auto* flowBox = new QWidget(habits);
    flowBox->setObjectName("habitChips");
    auto* flow = new StyleChipFlow(6, flowBox);
    QColor chipFill = accent;
    chipFill.setAlphaF(0.08);
    QColor chipLine = accent;
    chipLine.setAlphaF(0.24);
    for (const auto& text : chips) {
      auto* chip =
          label(text, 11, QFont::Normal,
                ink() + "background: " + chipFill.name(QColor::HexArgb) + "; border: 1px solid " +
                    chipLine.name(QColor::HexArgb) + "; border-radius: 10px; padding: 4px 10px;",
                flowBox);
      chip->setObjectName("habitChip");
      flow->addWidget(chip);
    }
    habitsColumn->addWidget(flowBox);
    column->addWidget(habits);
  } else {
    auto* invitation =
        label("Add a few messages you would send in " + person.name + " so it can learn the style.",
              11, QFont::Normal, secondary(), content);
    invitation->setObjectName("habitInvitation");
    invitation->setWordWrap(true);
    column->addWidget(invitation);
  }

  // The handlers below set a model field, which redraws the page and retires the very card whose
  // button is being clicked. The deferred deletion in retire() lets the handler finish.
  auto* buttons = new QWidget(content);
  auto* buttonRow = new QHBoxLayout(buttons);
  buttonRow->setContentsMargins(0, 0, 0, 0);
  buttonRow->setSpacing(8);
  buttonRow->addWidget(new SoftButton(
      "Paste a message", [this, person] { model_->set(model_->pasteTarget, person); }, buttons));
  auto* tryIt = new SoftButton(
      "Try it", [this, person] { model_->set(model_->tryTarget, person); }, buttons);
  tryIt->setObjectName("tryIt");
  // Drawn at 45 % when unusable; through its colours, since the card's content already carries
  // an opacity effect and effects do not nest.
  bool usable = model_->canTry(person);
  tryIt->setEnabled(usable);
  tryIt->setProperty("drawnOpacity", usable ? 1.0 : 0.45);
  if (!usable) {
    // Scales the colour's own alpha instead of replacing it: an opaque colour ends at 0.45, one
    // already at 0.5 ends at 0.225.
    auto faded = [](QColor colour) {
      colour.setAlphaF(colour.alphaF() * 0.45);
      return colour.name(QColor::HexArgb);
    };
    // The rule is appended to the button's present style sheet, which would be lost if the new
    // text replaced it, and it applies to the disabled state alone.
    tryIt->setStyleSheet(
        tryIt->styleSheet() +
        QString(" QPushButton:disabled { background: %1; color: %2; }")
            .arg(faded(toQColor(DesignColor::surface)), faded(toQColor(DesignColor::ink))));
  }
  buttonRow->addWidget(tryIt);
  buttonRow->addWidget(new SoftButton(
      "Remove", [this, person] { model_->set(model_->removing, person); }, buttons));
  buttonRow->addStretch(1);
  column->addWidget(buttons);
  return card;
}

// Looks at the four sheets in a fixed order and gives the first that stands, or null. The removal
// confirmation and the import alert do not count as sheets here.
QDialog* StylesSettingsView::presentedSheet() const {
  for (QDialog* sheet :
       std::initializer_list<QDialog*>{addSheet_, pasteSheet_, pickerSheet_, trySheet_})
    if (sheet)
      return sheet;
  return nullptr;
}

namespace {

template <class Sheet> void dismiss(QPointer<Sheet>& sheet) {
  if (!sheet)
    return;
  // Deletion waits for the event loop because the call often comes from the sheet's own callback.
  // The pointer is cleared at once, so the same pass of syncPresentations() can put a new sheet in
  // its place.
  sheet->hide();
  sheet->deleteLater();
  sheet = nullptr;
}

} // namespace

// Runs at the end of every redraw, so it must leave standing sheets alone: one is made when its
// field is set and none is up, and taken down when the field is empty. A sheet works with what it
// was given on opening. The picker alone is also replaced while its field stays set, when the
// pick's id changes.
void StylesSettingsView::syncPresentations() {
  auto& m = *model_;
  const auto tab = tabOwner();
  // Each presentation stands while its field is set; clearing the field closes it.
  if (m.exportSenders && (!pickerSheet_ || pickShown_ != m.exportSenders->id)) {
    dismiss(pickerSheet_);
    pickShown_ = m.exportSenders->id;
    // The sheet reads no messages: it gets the pick without them, and the messages are taken
    // from the tab's pick when the sheet is confirmed (a large export is not copied).
    ExportPick shown{m.exportSenders->id, m.exportSenders->fileName, {}, m.exportSenders->senders};
    pickerSheet_ = new ExportPickerSheet(
        std::move(shown),
        tab.bind([](StylesSettingsModel& tab, const std::vector<std::string>& names) {
          // The pick may have been cleared before the confirmation arrives, and reading an empty
          // optional would be undefined.
          if (!tab.exportSenders)
            return;
          // Learning comes before clearing, since the pick in the tab is the one that holds the
          // messages. Clearing it then closes the picker through the redraw.
          tab.learnFromExport(*tab.exportSenders, names);
          tab.set(tab.exportSenders, std::nullopt);
        }),
        tab.bind([](StylesSettingsModel& tab) { tab.set(tab.exportSenders, std::nullopt); }), this);
    pickerSheet_->open();
  } else if (!m.exportSenders) {
    dismiss(pickerSheet_);
    pickShown_.reset();
  }

  if (m.pasteTarget && !pasteSheet_) {
    // The callback keeps its own copy, so the pasted text goes to the style the sheet was opened
    // for without reading the field again.
    PersonStyle person = *m.pasteTarget;
    pasteSheet_ = new PasteMessageSheet(
        person, tab.bind([person](StylesSettingsModel& tab, const std::string& text) {
          tab.addPastedMessage(person, text);
        }),
        tab.bind([](StylesSettingsModel& tab) { tab.set(tab.pasteTarget, std::nullopt); }), this);
    pasteSheet_->open();
  } else if (!m.pasteTarget) {
    dismiss(pasteSheet_);
  }

  if (m.tryTarget && !trySheet_) {
    // A writer handed in through the environment takes precedence; an empty one is replaced by the
    // person style writer.
    TryPersonStyleSheet::Environment environment{env_.writer ? env_.writer : personWriter(),
                                                 env_.model, env_.firstName, env_.main, env_.clock};
    trySheet_ = new TryPersonStyleSheet(
        *m.tryTarget, std::move(environment),
        tab.bind([](StylesSettingsModel& tab) { tab.set(tab.tryTarget, std::nullopt); }), this);
    trySheet_->open();
  } else if (!m.tryTarget) {
    dismiss(trySheet_);
  }

  if (m.addingPerson && !addSheet_) {
    // The list of applications is taken when the sheet opens, and later redraws do not renew it
    // while the sheet stands.
    addSheet_ = new AddStyleSheet(
        m.apps(),
        tab.bind([](StylesSettingsModel& tab, const StyleApp& app, const std::string& text) {
          tab.addAppStyle(app, text);
        }),
        tab.bind([](StylesSettingsModel& tab) { tab.set(tab.addingPerson, false); }), this);
    addSheet_->open();
  } else if (!m.addingPerson) {
    dismiss(addSheet_);
  }

  if (m.removing && !confirmation_) {
    // A style without a name is called "app", so the question reads "Remove the app style?"
    // instead of showing a gap.
    std::string name = m.removing->name.empty() ? "app" : m.removing->name;
    confirmation_ = new QMessageBox(
        QMessageBox::Warning, QString::fromStdString("Remove the " + name + " style?"),
        QString::fromStdString("Remove the " + name + " style?"), QMessageBox::NoButton, this);
    confirmation_->setInformativeText(
        "Its sample messages are deleted from this computer, and the app goes back to its preset.");
    auto* remove = confirmation_->addButton("Remove", QMessageBox::DestructiveRole);
    confirmation_->addButton("Cancel", QMessageBox::RejectRole);
    confirmation_->setWindowModality(Qt::WindowModal);
    QMessageBox* box = confirmation_;
    // The answer arrives here because open() returns at once. Anything but a click on Remove, such
    // as Cancel or Escape, just clears the field, and the redraw that follows takes the box down.
    connect(box, &QMessageBox::finished, this, tab.bind([box, remove](StylesSettingsModel& tab) {
      if (box->clickedButton() == remove)
        tab.confirmRemoval();
      else
        tab.set(tab.removing, std::nullopt);
    }));
    confirmation_->open();
  } else if (!m.removing) {
    dismiss(confirmation_);
  }

  if (m.importError && !alert_) {
    alert_ = new QMessageBox(QMessageBox::Warning, "Could not read that file",
                             "Could not read that file", QMessageBox::NoButton, this);
    alert_->setInformativeText(QString::fromStdString(*m.importError));
    alert_->addButton("OK", QMessageBox::AcceptRole);
    alert_->setWindowModality(Qt::WindowModal);
    // However the alert is closed, the error is cleared. If it stayed set, the alert would count
    // as still standing and a later error would not be shown.
    connect(alert_, &QMessageBox::finished, this,
            tab.bind([](StylesSettingsModel& tab) { tab.set(tab.importError, std::nullopt); }));
    alert_->open();
  } else if (!m.importError) {
    dismiss(alert_);
  }
}

// A chooser from the environment replaces the built-in dialog. Cancelling either leaves the path
// empty, and no import is started.
void StylesSettingsView::chooseExportFile() {
  std::optional<std::filesystem::path> file;
  if (env_.chooseFile) {
    file = env_.chooseFile(this);
  } else {
    QFileDialog dialog(this, "Choose a WhatsApp chat export (.txt or .zip)");
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setLabelText(QFileDialog::Accept, "Choose");
    // The common spellings of each ending are listed because pattern matching can depend on letter
    // case.
    dialog.setNameFilter("WhatsApp chat export (*.txt *.TXT *.zip *.ZIP *.Zip *.Txt)");
    if (dialog.exec() == QDialog::Accepted && !dialog.selectedFiles().isEmpty())
      file = std::filesystem::path(dialog.selectedFiles().front().toStdString());
  }
  if (file)
    importExport(*file, file->filename().string());
}

// The result tells whether the drop is taken, not whether an import began: a web link as the first
// item gives true without loading anything. Missing data or data without URLs gives false.
bool StylesSettingsView::handleDrop(const QMimeData* data) {
  if (!data || !data->hasUrls() || data->urls().isEmpty())
    return false;
  // Only the first item counts; one that is not a file loads nothing and is ignored.
  QUrl url = data->urls().front();
  if (url.isLocalFile()) {
    std::filesystem::path file(url.toLocalFile().toStdString());
    importExport(file, file.filename().string());
  }
  return true;
}

void StylesSettingsView::importExport(const std::filesystem::path& file,
                                      const std::string& fileName) {
  // The callback holds the model weakly through tabOwner() and is bound to the main executor, so
  // the model's fields and the widgets that follow them are not touched from the worker.
  auto imported = tabOwner().bindOn(env_.main, [fileName](StylesSettingsModel& tab, auto& result) {
    tab.finishImport(std::move(result), fileName);
  });
  // The job carries its own copy of the path, as the caller's may be gone when the worker gets to
  // it. A failed parse takes the same way back, as the error case of the result.
  env_.worker.post([imported, file] { imported(WhatsAppExportParser::importFile(file)); });
}

void StylesSettingsView::dragEnterEvent(QDragEnterEvent* event) {
  if (!event->mimeData()->hasUrls() || !dropZone_->geometry().contains(event->position().toPoint()))
    return;
  event->acceptProposedAction();
  // Only the zone's outline changes.
  model_->dropTargeted = true;
  // The flag is written directly and not through set(), whose notification would rebuild all rows
  // and cards for a change of outline.
  dropZone_->update();
}

void StylesSettingsView::dragLeaveEvent(QDragLeaveEvent* event) {
  QWidget::dragLeaveEvent(event);
  model_->dropTargeted = false;
  dropZone_->update();
}

void StylesSettingsView::dropEvent(QDropEvent* event) {
  // Reset before the data is looked at, so the accent outline goes away even when the drop is
  // refused.
  model_->dropTargeted = false;
  dropZone_->update();
  if (handleDrop(event->mimeData()))
    event->acceptProposedAction();
}

// The returned function captures nothing and gets the style, model and start time with each call,
// so it does not depend on any page and can be static.
TryPersonStyleSheet::Writer StylesSettingsView::personWriter() {
  return [](const std::string& input, const PersonStyle& person,
            const std::optional<std::string>& firstName, TimePoint start,
            std::shared_ptr<OnDeviceStyleModel> model,
            std::function<void(OnDeviceStyler::Draft)> done) {
    PersonStyleWriter::write(input, person, firstName, start, std::move(model), std::move(done));
  };
}

} // namespace orv
