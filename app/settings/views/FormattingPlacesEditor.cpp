/*
 * Turns the user's choice of places into store calls and shows the result as chips. Adding or
 * removing a place changes nothing in this widget's chips directly: the call goes to the store
 * with the rule held in rule_, and the chips are rebuilt when setRule brings back a rule whose
 * scopes differ. Apps come from a menu filled as it opens; sites come from a text field whose
 * content must first pass host normalisation, with a failure shown in a line under the field.
 */
#include "app/settings/views/FormattingPlacesEditor.h"

#include "app/dictation/corrections/CorrectionLearningService.h"
#include "app/dictation/take/views/Palette.h"
#include "app/dictation/take/views/SourceAppIcon.h"
#include "app/settings/views/FormattingChipFlow.h"
#include "app/settings/views/FormattingPalette.h"
#include "app/settings/views/SoftButton.h"
#include "base/TextFolding.h"
#include "base/TextTrim.h"
#include "common/WebHosts.h"
#include "platform/workspace/Workspace.h"

#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPixmap>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <set>

namespace orv {

const char* FormattingPlacesEditor::exampleHost() {
  return WebHosts::notion;
}

// Works in three steps whose order matters: filter and remove duplicates, sort by the reported
// name, then fill in the names that are missing.
std::vector<FormattingPlacesEditor::AppChoice>
FormattingPlacesEditor::runningAppChoices(const Workspace& workspace) {
  const std::string own = CorrectionLearningService::ownBundleIdentifier();
  std::vector<AppChoice> out;
  std::set<std::string> seen;
  for (const auto& running : workspace.runningApplications()) {
    const auto& app = running.application;
    // The optional identifier is tested before it is dereferenced, and the set insertion comes
    // last, so that only an otherwise acceptable app is recorded. Two processes with one
    // identifier give one choice, the first reported.
    if (running.activationPolicy != Workspace::ActivationPolicy::regular || !app.bundleIdentifier ||
        app.bundleIdentifier->empty() || *app.bundleIdentifier == own ||
        !seen.insert(*app.bundleIdentifier).second)
      continue;
    std::string name = app.localizedName.value_or("");
    // The reported name is kept beside the display name because an empty display name is
    // overwritten below, while the icon lookup is given the name as reported.
    out.push_back({name, *app.bundleIdentifier, app.localizedName});
  }
  // Missing names sort as empty text, and are shown by identifier.
  std::stable_sort(out.begin(), out.end(), [](const AppChoice& a, const AppChoice& b) {
    // Both sides are folded, so "mail" and "Mail" compare equal and the stable sort leaves them in
    // the order the workspace reported.
    return TextFolding::folded(a.name, TextFolding::caseInsensitive) <
           TextFolding::folded(b.name, TextFolding::caseInsensitive);
  });
  // Filling in names before the sort would scatter the nameless apps among the others; done here,
  // they stay together at the top.
  for (auto& choice : out)
    if (choice.name.empty())
      choice.name = choice.bundleIdentifier.empty() ? "App" : choice.bundleIdentifier;
  return out;
}

// The rule is copied, but the store, workspace and entries are held by reference and must outlive
// the editor.
FormattingPlacesEditor::FormattingPlacesEditor(const Rule& rule, FormattingRulesStore& store,
                                               const Workspace& workspace,
                                               const DesktopEntries& entries, QWidget* parent)
    : QWidget(parent), rule_(rule), store_(store), workspace_(workspace), entries_(entries) {
  const bool dark = Palette::isDark(*this);
  // HexArgb writes the colour as #AARRGGBB, so a translucent colour keeps its alpha inside the
  // style sheet.
  const QString field = FormattingPalette::field.resolved(dark).name(QColor::HexArgb);
  const QString primary = Palette::textPrimary.resolved(dark).name(QColor::HexArgb);
  column_ = new QVBoxLayout(this);
  column_->setContentsMargins(0, 0, 0, 0);
  column_->setSpacing(8);
  auto* heading = new QLabel("Where it applies", this);
  heading->setFont(Palette::font(11, QFont::Medium));
  heading->setStyleSheet(FormattingPalette::textStyle(*this, Palette::textSecondary));
  column_->addWidget(heading);

  auto* entry = new QHBoxLayout();
  entry->setSpacing(8);
  menuButton_ = new QToolButton(this);
  menuButton_->setText("Add app");
  menuButton_->setFont(Palette::font(11, QFont::Medium));
  menuButton_->setPopupMode(QToolButton::InstantPopup);
  menuButton_->setStyleSheet(
      QString("QToolButton { background: %1; color: %2; border: none; border-radius: 6px;"
              " padding: 7px 14px; } QToolButton::menu-indicator { image: none; width: 0; }")
          .arg(field, primary));
  menu_ = new QMenu(menuButton_);
  menuButton_->setMenu(menu_);
  // The signal comes before the menu is shown, so the list holds the applications running at that
  // moment, not those at construction.
  connect(menu_, &QMenu::aboutToShow, this, [this] { rebuildMenu(); });
  entry->addWidget(menuButton_);
  siteField_ = new QLineEdit(this);
  siteField_->setPlaceholderText(QString("Add a site, such as ") + exampleHost());
  siteField_->setFont(Palette::font(14, QFont::Normal));
  siteField_->setStyleSheet(QString("QLineEdit { background: %1; color: %2; border: none;"
                                    " border-radius: 6px; padding: 8px 12px; }")
                                .arg(field, primary));
  connect(siteField_, &QLineEdit::returnPressed, this, [this] { addSite(); });
  entry->addWidget(siteField_, 1);
  addSiteButton_ = new SoftButton(
      "Add site", [this] { addSite(); }, this);
  entry->addWidget(addSiteButton_);
  column_->addLayout(entry);

  hostErrorLabel_ = new QLabel(this);
  hostErrorLabel_->setFont(Palette::font(10, QFont::Normal));
  hostErrorLabel_->setStyleSheet(FormattingPalette::textStyle(*this, FormattingPalette::warning));
  hostErrorLabel_->hide();
  column_->addWidget(hostErrorLabel_);
  rebuildChips();
}

void FormattingPlacesEditor::setRule(const Rule& rule) {
  // Compared before rule_ is overwritten. A change of style or prompt alone leaves the existing
  // chips in place.
  const bool placesChanged = rule.scopes != rule_.scopes;
  // Replaced even when the places are equal, because the whole rule is passed along with the next
  // addition or removal.
  rule_ = rule;
  if (placesChanged)
    rebuildChips();
}

void FormattingPlacesEditor::rebuildChips() {
  if (chipFlow_) {
    chipFlow_->hide();
    // Deletion is deferred because a rebuild may be reached from the flow's own remove callback,
    // which still has to return into it. Hiding it takes it off the page meanwhile.
    chipFlow_->deleteLater();
    chipFlow_ = nullptr;
  }
  // A rule without places has no flow at all, so chipFlow() returns null then.
  if (rule_.scopes.empty())
    return;
  chipFlow_ = new FormattingChipFlow(
      rule_.scopes,
      [this](const FormattingRules::Scope& scope) {
        // rule_ is read when a chip is removed, so the store receives the latest rule handed to
        // setRule.
        store_.removeScope(scope.kind, scope.value, rule_);
      },
      entries_, this);
  // Index 0 is the heading, so the chips land between it and the entry row. A replaced flow still
  // waiting for deletion is pushed down one place and, being hidden, takes no room.
  column_->insertWidget(1, chipFlow_);
}

void FormattingPlacesEditor::rebuildMenu() {
  // Clearing also deletes the actions the menu owns, and their connections with them, so repeated
  // openings do not pile up handlers.
  menu_->clear();
  const auto choices = runningAppChoices(workspace_);
  if (choices.empty()) {
    // An empty menu would not open at all: say why there is nothing to pick.
    menu_->addAction(QString(noAppsText))->setEnabled(false);
    return;
  }
  for (const auto& choice : choices) {
    auto* action = menu_->addAction(QString::fromStdString(choice.name));
    // The application's own icon beside its name, where its desktop entry has one.
    const QImage icon = SourceAppIcon::lookUpIcon(choice.bundleIdentifier, choice.localizedName);
    if (!icon.isNull())
      action->setIcon(QIcon(QPixmap::fromImage(icon)));
    action->setData(QString::fromStdString(choice.bundleIdentifier));
    // Captured by value below, since choices is gone by the time an item is picked.
    const std::string id = choice.bundleIdentifier;
    connect(action, &QAction::triggered, this, [this, id] { addApp(id); });
  }
}

void FormattingPlacesEditor::addApp(const std::string& bundleIdentifier) {
  store_.addScope(FormattingRules::Scope::Kind::app, bundleIdentifier, rule_);
}

// There are three outcomes: a valid host is stored and the field emptied, blank input only clears
// an old error, and anything else shows the error and leaves the text to be corrected.
void FormattingPlacesEditor::addSite() {
  const std::string typed = siteField_->text().toStdString();
  if (auto host = FormattingRules::normalizedHost(typed)) {
    // The result goes through the normaliser a second time; if that pass yields nothing, the first
    // result stands.
    const std::string value = FormattingRules::normalizedHost(*host).value_or(*host);
    siteField_->clear();
    setHostError(std::nullopt);
    store_.addScope(FormattingRules::Scope::Kind::site, value, rule_);
    return;
  }
  if (TextTrim::blanks(typed).empty()) {
    setHostError(std::nullopt);
    return;
  }
  setHostError(std::string("That is not a website address. Try ") + exampleHost() + ".");
}

// The label's text and visibility are both derived from hostError_, so hostError() and the screen
// agree. Passing nullopt hides the line.
void FormattingPlacesEditor::setHostError(std::optional<std::string> error) {
  hostError_ = std::move(error);
  hostErrorLabel_->setText(QString::fromStdString(hostError_.value_or("")));
  hostErrorLabel_->setVisible(hostError_.has_value());
}

} // namespace orv
