/*
 * Builds the page's widgets once and then keeps them in step with the store. The pickers, the
 * all-apps prompt and the e-mail switch write through changeStored, which edits a fresh copy of
 * the rule found by id. The store's changed signal runs redraw, which pushes the stored values
 * into the fixed cards and matches the custom cards to the custom rules by id. All sections must
 * exist before the first redraw, since it touches widgets from each of them.
 */
#include "app/settings/views/FormattingRulesView.h"

#include "app/dictation/take/views/Palette.h"
#include "app/settings/views/FormattingCustomRuleEditor.h"
#include "app/settings/views/FormattingPalette.h"
#include "app/settings/views/FormattingPlacesEditor.h"
#include "app/settings/views/FormattingPromptSlot.h"
#include "app/settings/views/FormattingStylePicker.h"
#include "app/settings/views/SettingsCard.h"
#include "app/settings/views/SettingsSymbol.h"
#include "app/settings/views/SettingsToggle.h"
#include "app/settings/views/SoftButton.h"
#include "platform/workspace/DesktopEntries.h"
#include "platform/workspace/Workspace.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

#include <algorithm>

namespace orv {
namespace {

// Built on first use and kept until the program ends, so the pointer stored in env_ stays valid
// for every page that uses it.
const DesktopEntries& formattingInstalledApps() {
  static const DesktopEntries entries = DesktopEntries::fromEnvironment();
  return entries;
}

// The parent is dereferenced for the text colour, so it must not be null.
QLabel* captionText(const char* text, QWidget* parent) {
  auto* label = new QLabel(text, parent);
  label->setFont(Palette::caption());
  label->setWordWrap(true);
  label->setStyleSheet(FormattingPalette::textStyle(*parent, Palette::textSecondary));
  return label;
}

} // namespace

// store_ is bound from env_, which relies on env_ being declared before it in the class. The timer
// has no fallback and is dereferenced while the page is built.
FormattingRulesView::FormattingRulesView(Environment environment, QWidget* parent)
    : QWidget(parent), env_(environment),
      store_(env_.store ? *env_.store : FormattingRulesStore::shared()) {
  // The fallbacks are filled in before the build methods run, because buildEmail dereferences both
  // pointers.
  if (!env_.workspace)
    env_.workspace = &Workspace::shared();
  if (!env_.entries)
    env_.entries = &formattingInstalledApps();
  auto* page = new QVBoxLayout(this);
  page->setContentsMargins(0, 0, 0, 0);
  page->setSpacing(24);
  page->setAlignment(Qt::AlignTop);
  saveError_ = new QLabel(this);
  saveError_->setFont(Palette::caption());
  saveError_->setWordWrap(true);
  saveError_->setStyleSheet(FormattingPalette::textStyle(*this, FormattingPalette::warning));
  saveError_->hide();
  page->addWidget(saveError_);
  buildAllApps(page);
  buildEmail(page);
  buildOwnRules(page);
  page->addStretch(1);
  // Connected only after the sections are built, so a store change cannot reach redraw while its
  // widgets are still null.
  storeConnection_ = store_.changed.connect([this] { redraw(); });
  // The signal reports later changes only. This first call loads the stored values and sets the
  // two rule ids that the callbacks need.
  redraw();
}

FormattingRulesView::~FormattingRulesView() {
  // The store can outlive the page, and its handler holds this pointer.
  store_.changed.disconnect(storeConnection_);
}

// Returns the inner layout for the section's content. Nesting it keeps the 8 pixels under the
// heading independent of the spacing between the content's own items.
QVBoxLayout* FormattingRulesView::section(QVBoxLayout* page, const char* title, int spacing) {
  auto* column = new QVBoxLayout();
  column->setSpacing(8);
  auto* heading = new QLabel(QString(title).toUpper(), this);
  QFont font = Palette::captionMedium();
  font.setLetterSpacing(QFont::AbsoluteSpacing, 1.2);
  heading->setFont(font);
  heading->setContentsMargins(4, 0, 0, 0);
  heading->setStyleSheet(FormattingPalette::textStyle(*this, Palette::textTertiary));
  heading->setAccessibleDescription("heading");
  column->addWidget(heading);
  auto* content = new QVBoxLayout();
  content->setSpacing(spacing);
  column->addLayout(content);
  page->addLayout(column);
  return content;
}

void FormattingRulesView::buildAllApps(QVBoxLayout* page) {
  auto* card = new SettingsCard(this);
  auto* column = card->column(22, 16);
  column->addWidget(captionText("Every dictation starts here. Leave it on Standard with nothing "
                                "written and a dictation is pasted exactly as it was heard, with "
                                "no second round trip.",
                                card->content()));
  // Standard is only a starting value until redraw sets the stored style. The callback reads
  // allAppsId_ when it fires, so it uses the id redraw has stored by then.
  allAppsPicker_ = new FormattingStylePicker(
      FormattingRules::Style::standard,
      [this](FormattingRules::Style s) { changeStored(allAppsId_, [s](Rule& r) { r.style = s; }); },
      card->content());
  column->addWidget(allAppsPicker_);
  allAppsPrompt_ = new FormattingPromptSlot(
      "Anything that should be true of every dictation. Formatting only.",
      [this](const std::string& p) { changeStored(allAppsId_, [p](Rule& r) { r.prompt = p; }); },
      *env_.timer, card->content());
  column->addWidget(allAppsPrompt_);
  section(page, "All apps", 0)->addWidget(card);
}

void FormattingRulesView::buildEmail(QVBoxLayout* page) {
  emailCard_ = new SettingsCard(this);
  QWidget* content = emailCard_->content();
  auto* column = emailCard_->column(22, 16);
  auto* header = new QHBoxLayout();
  header->setSpacing(12);
  header->addWidget(new SettingsSymbol("envelope", content), 0, Qt::AlignVCenter);
  auto* texts = new QVBoxLayout();
  texts->setSpacing(2);
  auto* title = new QLabel("Email", content);
  title->setFont(Palette::font(14, QFont::DemiBold));
  title->setStyleSheet(FormattingPalette::textStyle(*this, Palette::textPrimary));
  texts->addWidget(title);
  texts->addWidget(captionText("Ships on, in the places below. Its wording is built in.", content));
  header->addLayout(texts, 1);
  header->addSpacing(12);
  emailSwitch_ = new SettingsToggle("Email formatting rule", true, content);
  connect(emailSwitch_, &QAbstractButton::toggled, this,
          [this](bool on) { changeStored(emailId_, [on](Rule& r) { r.isEnabled = on; }); });
  header->addWidget(emailSwitch_, 0, Qt::AlignVCenter);
  column->addLayout(header);

  const bool dark = Palette::isDark(*this);
  emailWording_ = new QLabel(QString::fromUtf8("\u201C") + FormattingRules::emailPrompt +
                                 QString::fromUtf8("\u201D"),
                             content);
  emailWording_->setFont(Palette::caption());
  emailWording_->setWordWrap(true);
  emailWording_->setStyleSheet(
      QString("QLabel { color: %1; background: %2; border-radius: 6px; padding: 12px; }")
          .arg(Palette::mutedText.resolved(dark).name(QColor::HexArgb),
               FormattingPalette::field.resolved(dark).name(QColor::HexArgb)));
  column->addWidget(emailWording_);
  emailPicker_ = new FormattingStylePicker(
      FormattingRules::Style::standard,
      [this](FormattingRules::Style s) { changeStored(emailId_, [s](Rule& r) { r.style = s; }); },
      content);
  column->addWidget(emailPicker_);
  // The rule is read straight from the store here, as emailId_ is not set until redraw. The
  // setRule call there finds the same places and leaves the chips alone.
  emailPlaces_ = new FormattingPlacesEditor(ruleOfLayer(Rule::Layer::email), store_,
                                            *env_.workspace, *env_.entries, content);
  column->addWidget(emailPlaces_);
  section(page, "Built in", 0)->addWidget(emailCard_);
}

// Fills the section in a fixed order: the card for an empty list, the row for a new rule, then the
// button that opens it. Custom cards are later inserted ahead of all three.
void FormattingRulesView::buildOwnRules(QVBoxLayout* page) {
  customColumn_ = section(page, "Your rules", 12);
  noRulesCard_ = new SettingsCard(this);
  // The text spans the card and takes the lines it needs at that width.
  QVBoxLayout* noRules = noRulesCard_->column(22, 0);
  noRules->setAlignment(Qt::Alignment());
  noRules->addWidget(
      captionText("No rules of your own yet. Add one to give a single app or a single site its "
                  "own shape, on top of the two above.",
                  noRulesCard_->content()));
  customColumn_->addWidget(noRulesCard_);

  newRuleRow_ = new SettingsCard(this);
  auto* row = new QHBoxLayout();
  row->setSpacing(8);
  newRuleRow_->column(22, 0)->addLayout(row);
  const bool dark = Palette::isDark(*this);
  newRuleField_ = new QLineEdit(newRuleRow_->content());
  newRuleField_->setPlaceholderText("Rule name");
  newRuleField_->setFont(Palette::font(14, QFont::Normal));
  newRuleField_->setStyleSheet(
      QString("QLineEdit { background: %1; color: %2; border: none; border-radius: 6px;"
              " padding: 8px 12px; }")
          .arg(FormattingPalette::field.resolved(dark).name(QColor::HexArgb),
               Palette::textPrimary.resolved(dark).name(QColor::HexArgb)));
  connect(newRuleField_, &QLineEdit::returnPressed, this, [this] { add(); });
  // addButton_ is created further down. The lambda reads the member when the text changes, and the
  // field stays empty until this method has finished.
  connect(newRuleField_, &QLineEdit::textChanged, this, [this](const QString& text) {
    addButton_->setEnabled(!FormattingRules::cleanedName(text.toStdString()).empty());
  });
  row->addWidget(newRuleField_, 1);
  addButton_ = new QPushButton("Add", newRuleRow_->content());
  addButton_->setFont(Palette::captionMedium());
  addButton_->setCursor(Qt::PointingHandCursor);
  // The disabled text colour is also #AARRGGBB: alpha 0x66 is 102 of 255, so black at 40 percent.
  addButton_->setStyleSheet(
      QString("QPushButton { color: #000000; background: %1; border: none; border-radius: 6px;"
              " padding: 7px 14px; } QPushButton:disabled { color: #66000000; }")
          .arg(Palette::accent.resolved(dark).name(QColor::HexArgb)));
  // An empty field has sent no textChanged yet, so the starting state is set by hand.
  addButton_->setEnabled(false);
  connect(addButton_, &QPushButton::clicked, this, [this] { add(); });
  row->addWidget(addButton_);
  cancelButton_ = new SoftButton(
      "Cancel", [this] { cancel(); }, newRuleRow_->content());
  row->addWidget(cancelButton_);
  customColumn_->addWidget(newRuleRow_);

  addRuleButton_ = new SoftButton(
      "Add rule", [this] { setShowingNewRule(true); }, this);
  customColumn_->addWidget(addRuleButton_, 0, Qt::AlignLeft);
  setShowingNewRule(false);
}

// Returns a copy of the first stored rule of that layer, or the built-in one when the store has
// none.
FormattingRules::Rule FormattingRulesView::ruleOfLayer(Rule::Layer layer) const {
  for (const auto& r : store_.rules())
    if (r.layer == layer)
      return r;
  // Every layer other than allApps gets entry 1 here, so the method is meant for allApps and email
  // only, and it depends on the order of builtInRules().
  return FormattingRules::builtInRules()[layer == Rule::Layer::allApps ? 0 : 1];
}

void FormattingRulesView::redraw() {
  const auto& error = store_.lastSaveError();
  // The text is set even without an error, which does no harm because the line is then hidden.
  saveError_->setText(
      QString::fromStdString("Your formatting rules could not be saved: " + error.value_or("")));
  saveError_->setVisible(error.has_value());

  const Rule all = ruleOfLayer(Rule::Layer::allApps);
  // The id is renewed together with the values, since the callbacks look the rule up by it.
  allAppsId_ = all.id;
  allAppsPicker_->setStyle(all.style);
  allAppsPrompt_->present(all.style, all.prompt);

  const Rule email = ruleOfLayer(Rule::Layer::email);
  emailId_ = email.id;
  {
    // setChecked emits toggled, whose handler writes to the store. Without the blocker, merely
    // drawing a changed value would send it back as a new edit.
    const QSignalBlocker quiet(emailSwitch_);
    emailSwitch_->setChecked(email.isEnabled);
  }
  // A rule that is off is drawn at 55 percent; nothing here disables its controls, so it can still
  // be edited.
  emailCard_->setContentOpacity(email.isEnabled ? 1.0 : 0.55);
  emailPicker_->setStyle(email.style);
  emailPlaces_->setRule(email);
  redrawCustomRules();
}

// Runs in two passes: cards whose rule is gone are dropped, then each remaining rule gets a new
// card or an update of its old one. Reusing cards keeps the widgets the user may be typing in.
void FormattingRulesView::redrawCustomRules() {
  const auto rules = store_.customRules();
  for (auto it = customCards_.begin(); it != customCards_.end();) {
    const bool kept =
        std::any_of(rules.begin(), rules.end(), [&](const Rule& r) { return r.id == it->first; });
    if (kept) {
      ++it;
      continue;
    }
    it->second->hide();
    // Deferred, because the removal may have been started by a control inside this very card.
    it->second->deleteLater();
    // erase returns the next entry, so the loop must not advance the iterator again.
    it = customCards_.erase(it);
  }
  int index = 0;
  for (const auto& rule : rules) {
    // An existing entry is left untouched; a new id gets a null pointer, which is filled in just
    // below.
    auto [it, isNew] = customCards_.try_emplace(rule.id, nullptr);
    if (isNew) {
      it->second = new SettingsCard(this);
      // customCards() uses this name to recognise the card in the layout.
      it->second->setObjectName(QString::fromStdString(rule.id));
      // The editor is created without a parent and gets one by entering the layout; customEditor
      // then looks for it directly under the card's content.
      it->second->column(22, 16)->addWidget(customRuleEditor(rule));
    } else {
      customEditor(rule.id)->setRule(rule);
    }
    it->second->setContentOpacity(rule.isEnabled ? 1.0 : 0.55);
    // Taking each card out and putting it back makes the page follow the store's order. With cards
    // A, B and rules B, A, B moves to index 0 and then A to index 1. removeWidget only detaches
    // the card from the layout; it neither hides nor deletes it.
    customColumn_->removeWidget(it->second);
    customColumn_->insertWidget(index++, it->second);
  }
  noRulesCard_->setVisible(rules.empty());
}

FormattingCustomRuleEditor* FormattingRulesView::customRuleEditor(const Rule& rule) {
  return new FormattingCustomRuleEditor(rule, store_, *env_.timer, *env_.workspace, *env_.entries);
}

// Walks the layout because the map is sorted by id, not by page position. The map lookup leaves
// out the section's other cards and any card already erased but still awaiting deletion.
std::vector<SettingsCard*> FormattingRulesView::customCards() const {
  std::vector<SettingsCard*> out;
  for (int i = 0; i < customColumn_->count(); ++i)
    if (auto* card = qobject_cast<SettingsCard*>(customColumn_->itemAt(i)->widget()))
      if (customCards_.count(card->objectName().toStdString()))
        out.push_back(card);
  return out;
}

// Returns null for an id without a card.
FormattingCustomRuleEditor* FormattingRulesView::customEditor(const std::string& id) const {
  auto it = customCards_.find(id);
  return it == customCards_.end() ? nullptr
                                  : it->second->content()->findChild<FormattingCustomRuleEditor*>(
                                        QString(), Qt::FindDirectChildrenOnly);
}

// Reading the rule at the moment of the change keeps edits made elsewhere: a prompt commit
// arriving 400 ms late alters only the prompt and does not undo a style picked meanwhile. If the
// rule no longer exists, the change is dropped.
void FormattingRulesView::changeStored(const std::string& id,
                                       const std::function<void(Rule&)>& change) {
  auto stored = store_.rule(id);
  if (!stored)
    return;
  change(*stored);
  store_.update(*stored);
}

void FormattingRulesView::add() {
  const std::string name = FormattingRules::cleanedName(newRuleField_->text().toStdString());
  // Return in the field calls this too, whatever the state of the Add button, so the empty name
  // has to be refused here as well.
  if (name.empty())
    return;
  store_.addCustomRule(name);
  setShowingNewRule(false);
}

void FormattingRulesView::cancel() {
  setShowingNewRule(false);
}

// Swaps the new-rule row and the "Add rule" button, so that one of them is shown at a time.
void FormattingRulesView::setShowingNewRule(bool on) {
  // What takes the place gets the focus before what leaves is hidden: a hidden focus widget
  // hands the focus on through the page, and its scroll area would jump to where it lands.
  if (on) {
    newRuleRow_->setVisible(true);
    newRuleField_->setFocus();
    addRuleButton_->setVisible(false);
    bringIntoView(newRuleRow_);
    return;
  }
  // Clearing drops an unfinished name and, through textChanged, disables the Add button for the
  // next opening.
  newRuleField_->clear();
  addRuleButton_->setVisible(true);
  // Focus moves only if it was inside the row. The call at construction, for example, leaves it
  // where it is.
  if (newRuleRow_->isAncestorOf(QApplication::focusWidget()))
    addRuleButton_->setFocus();
  newRuleRow_->setVisible(false);
}

void FormattingRulesView::bringIntoView(QWidget* widget) {
  QScrollArea* area = nullptr;
  // Climbs the parents and stops at the nearest scroll area; a page shown without one is left as
  // it is.
  for (QWidget* w = parentWidget(); w && !area; w = w->parentWidget())
    area = qobject_cast<QScrollArea*>(w);
  if (!area)
    return;
  // Once the layouts have placed the newly shown widget.
  QPointer<QScrollArea> areaAlive(area);
  // The call below is queued, so either widget may be gone when it runs; QPointer then reads as
  // null. Using this page as the context drops the call if the page itself is destroyed first.
  QPointer<QWidget> widgetAlive(widget);
  QMetaObject::invokeMethod(
      this,
      [areaAlive, widgetAlive] {
        // The row may also have been closed again before the queued call runs, and then there is
        // nothing to scroll to.
        if (!areaAlive || !widgetAlive || !widgetAlive->isVisible())
          return;
        // Handles waiting layout requests for all widgets now, so the scroll below works from the
        // row's final position rather than its old one.
        QApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        // The margins are 0 across and 24 down, which leaves some space above or below the row.
        areaAlive->ensureWidgetVisible(widgetAlive, 0, 24);
      },
      Qt::QueuedConnection);
}

} // namespace orv
