#pragma once

#include "app/styles/views/AddStyleSheet.h"
#include "app/styles/views/ExportPickerSheet.h"
#include "app/styles/views/PasteMessageSheet.h"
#include "app/styles/views/StylesSettingsModel.h"
#include "app/styles/views/TryPersonStyleSheet.h"

#include "base/WeakOwner.h"

#include <QDialog>
#include <QMessageBox>
#include <QPointer>
#include <QWidget>

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>

class QDialog;
class QLabel;
class QMenu;
class QMimeData;
class QVBoxLayout;

namespace orv {

class Executor;
class OnDeviceStyleModel;
class PersonStyleStore;
class SettingsCard;
class SettingsStore;

// The Styles page: the note when the on-device model is unavailable, each application's style
// (a preset or a person style, chosen in the row's menu), one card per person style and the drop
// zone for a WhatsApp chat export. Sheets, the removal confirmation and the import alert are
// shown while their state is set (see StylesSettingsModel).
class StylesSettingsView : public QWidget {
  Q_OBJECT
public:
  struct Environment {
    SettingsStore& defaults;
    PersonStyleStore& store;
    Executor& main;
    Executor& worker; // the export import runs here
    const Clock& clock;
    std::function<std::shared_ptr<OnDeviceStyleModel>()> model;
    TryPersonStyleSheet::Writer writer;
    std::function<std::optional<std::string>()> firstName;
    // The open panel; none: a file dialog for one .txt or .zip file.
    std::function<std::optional<std::filesystem::path>(QWidget* parent)> chooseFile;
  };

  explicit StylesSettingsView(Environment environment, QWidget* parent = nullptr);
  ~StylesSettingsView() override;

  StylesSettingsModel& model() { return *model_; }

  // The card actions and the drop zone.
  void chooseExportFile();
  bool handleDrop(const QMimeData* data);
  void importExport(const std::filesystem::path& file, const std::string& fileName);
  // Asks the shared model whether it can run now; the answer redraws the page.
  void probeAvailability();

  // What tests look at.
  QLabel* availabilityNote() const { return note_; }
  SettingsCard* rowsCard() const { return rowsCard_; }
  QMenu* rowMenu(const std::string& appId) const;
  QWidget* dropZone() const { return dropZone_; }
  QDialog* presentedSheet() const;
  QMessageBox* removalConfirmation() const { return confirmation_; }
  QMessageBox* importAlert() const { return alert_; }
  AddStyleSheet* addStyleSheet() const { return addSheet_; }
  PasteMessageSheet* pasteSheet() const { return pasteSheet_; }
  ExportPickerSheet* exportPicker() const { return pickerSheet_; }
  TryPersonStyleSheet* trySheet() const { return trySheet_; }

  // The rewrite used when none is handed in: the person style writer.
  static TryPersonStyleSheet::Writer personWriter();

protected:
  void showEvent(QShowEvent* event) override;
  void dragEnterEvent(QDragEnterEvent* event) override;
  void dragLeaveEvent(QDragLeaveEvent* event) override;
  void dropEvent(QDropEvent* event) override;

private:
  void redraw();
  void buildRows();
  void buildCards();
  QWidget* personCard(const PersonStyle& person);
  void syncPresentations();

  Environment env_;
  std::shared_ptr<StylesSettingsModel> model_;
  // What the sheets and replies hold of the model: it is kept while one runs.
  WeakOwner<StylesSettingsModel> tabOwner() const {
    return WeakOwner<StylesSettingsModel>(std::weak_ptr<StylesSettingsModel>(model_));
  }
  uint64_t storeConnection_ = 0;
  int builtRevision_ = -1;
  QLabel* note_;
  QVBoxLayout* rowsHolder_;
  SettingsCard* rowsCard_ = nullptr;
  std::map<std::string, QMenu*> menus_;
  QVBoxLayout* cards_;
  QWidget* dropZone_;
  QPointer<AddStyleSheet> addSheet_;
  QPointer<PasteMessageSheet> pasteSheet_;
  QPointer<ExportPickerSheet> pickerSheet_;
  QPointer<TryPersonStyleSheet> trySheet_;
  QPointer<QMessageBox> confirmation_;
  QPointer<QMessageBox> alert_;
  std::optional<std::string> pickShown_; // the pick id the picker was made for
  // Each style's chips with the style they were learnt from.
  std::map<std::string, std::pair<std::optional<PersonStyle>, std::vector<std::string>>>
      habitChips_;
};

} // namespace orv
