/*
 * Lets the user choose an application and paste a message, then passes both to the onAdd callback.
 * The picker, selectApp and add meet in appId_: a selection stores the identity, refresh enables
 * the button only while that identity is in the list, and add looks the application up by it
 * again.
 */
#include "app/styles/views/AddStyleSheet.h"

#include "app/styles/views/StyleSheetParts.h"
#include "base/UnicodeText.h"

#include <QComboBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace orv {

AddStyleSheet::AddStyleSheet(std::vector<StyleApp> apps,
                             std::function<void(const StyleApp&, const std::string&)> onAdd,
                             std::function<void()> onCancel, QWidget* parent)
    : QDialog(parent), apps_(std::move(apps)), onAdd_(std::move(onAdd)),
      onCancel_(std::move(onCancel)) {
  setObjectName("addStyleSheet");
  auto* column = StyleSheetParts::column(this, 460, 12);
  column->addWidget(StyleSheetParts::title("Add an app style", this));
  auto* pickerRow = new QWidget(this);
  auto* pickerLayout = new QHBoxLayout(pickerRow);
  pickerLayout->setContentsMargins(0, 0, 0, 0);
  pickerLayout->addWidget(new QLabel("App", pickerRow));
  picker_ = new QComboBox(pickerRow);
  // Items are added in the order of apps_, so a picker index is also an index into that list, as
  // selectApp expects.
  for (const auto& app : apps_)
    picker_->addItem(QString::fromStdString(app.name));
  pickerLayout->addWidget(picker_, 1);
  column->addWidget(pickerRow);
  column->addWidget(StyleSheetParts::caption(
      "Paste a message you would send in that app, exactly as written. It learns the style from "
      "it and uses it whoever you are writing to. You can add more later, or drop a WhatsApp "
      "export.",
      this));
  editor_ = StyleSheetParts::editor(180, this);
  column->addWidget(editor_);
  cancel_ = new QPushButton("Cancel");
  add_ = new QPushButton("Add style");
  column->addWidget(StyleSheetParts::buttonRow(cancel_, add_, this));
  // The first application is selected when the sheet opens.
  if (!apps_.empty())
    appId_ = apps_.front().id();
  // Connected only after the picker is filled and the buttons exist: the first item added to an
  // empty combo box changes its index, and selectApp would then reach refresh before add_ is set.
  connect(picker_, &QComboBox::currentIndexChanged, this, [this](int index) { selectApp(index); });
  connect(cancel_, &QPushButton::clicked, this, [this] { reject(); });
  connect(add_, &QPushButton::clicked, this, [this] { add(); });
  refresh();
}

void AddStyleSheet::selectApp(int index) {
  // A combo box reports -1 when nothing is selected; the earlier choice then stays.
  if (index >= 0 && size_t(index) < apps_.size())
    appId_ = apps_[size_t(index)].id();
  refresh();
}

void AddStyleSheet::setText(const std::string& text) {
  editor_->setPlainText(QString::fromStdString(text));
}

void AddStyleSheet::refresh() {
  bool known = std::any_of(apps_.begin(), apps_.end(),
                           [&](const StyleApp& app) { return app.id() == appId_; });
  add_->setEnabled(known);
}

void AddStyleSheet::add() {
  // Two entries of one identity: the first is the one handed back.
  auto app = std::find_if(apps_.begin(), apps_.end(),
                          [&](const StyleApp& candidate) { return candidate.id() == appId_; });
  // Code can call add directly while the button is disabled, so an unknown identity is caught here
  // too.
  if (app == apps_.end())
    return;
  // The text is trimmed but not tested: with an empty editor the callback gets an empty string.
  if (onAdd_)
    onAdd_(*app, UnicodeText::trimmedWhitespaceAndNewlines(editor_->toPlainText().toStdString()));
}

// QDialog::reject is not called, so the sheet stays open until its owner acts on the callback.
void AddStyleSheet::reject() {
  if (onCancel_)
    onCancel_();
}

} // namespace orv
