#pragma once

#include "app/dictation/corrections/CorrectionLearningService.h"

#include <QWidget>

#include <string>
#include <vector>

class QCheckBox;
class QLabel;
class QMenu;
class QToolButton;
class QVBoxLayout;

namespace orv {

class SettingsStore;
struct PaletteColor;

// The settings section of learned spellings: the switch "Learn from my corrections" and, while
// it is on, the applications whose fields are never read back, with an "Add app" menu of the
// running applications and a remove button per row. The lists are read when the section comes
// into view and after each add or remove. Main thread only.
class CorrectionLearningSettingsSection : public QWidget {
  Q_OBJECT
public:
  // Absent pieces are the application's own.
  struct Environment {
    SettingsStore* settings = nullptr;
    const Workspace* workspace = nullptr;
    const DesktopEntries* entries = nullptr; // default: the installed applications, read once
    CorrectionLearningService* service = nullptr;
  };

  // Beside the switch: the learner is not part of this version yet.
  static constexpr const char* notAvailableText = "Not available yet";
  static constexpr const char* notAvailableDetail =
      "Not available yet: this version does not read your fixes back after a paste. The switch "
      "keeps your choice for when it does.";

  explicit CorrectionLearningSettingsSection(Environment environment, QWidget* parent = nullptr);

  bool isLearningEnabled() const { return isEnabled_; }
  const std::vector<std::string>& excluded() const { return excluded_; }
  const std::vector<CorrectionLearningService::PickableApp>& pickable() const { return pickable_; }

  QCheckBox* enabledSwitch() const { return switch_; }
  QWidget* exclusionBlock() const { return exclusionBlock_; }
  QLabel* availabilityLabel() const { return availability_; }
  QMenu* addMenu() const { return addMenu_; }
  // The excluded applications' rows, in list order (named by their identifier).
  std::vector<QWidget*> rows() const;

protected:
  void showEvent(QShowEvent* event) override;

private:
  void reload();
  void rebuildRows();
  void rebuildMenu();
  void enabledChanged(bool on);
  QWidget* makeRow(const std::string& bundleIdentifier);
  QString colour(const PaletteColor& color) const; // resolved for this widget's appearance
  // A semibold title above a wrapped grey detail.
  QVBoxLayout* titledText(const QString& title, double titleSize, const QString& detail,
                          double detailSize, int spacing, QWidget* parent) const;

  Environment env_;
  bool isEnabled_ = false;
  std::vector<std::string> excluded_;
  std::vector<CorrectionLearningService::PickableApp> pickable_;
  QCheckBox* switch_ = nullptr;
  QLabel* availability_ = nullptr;
  QWidget* exclusionBlock_ = nullptr;
  QToolButton* addButton_ = nullptr;
  QMenu* addMenu_ = nullptr;
  QVBoxLayout* rowsLayout_ = nullptr;
};

} // namespace orv
