#pragma once

#include "app/backend/OutputType.h"
#include "app/notes/recording/NoteTemplate.h"
#include "app/notes/recording/UserRole.h"
#include "base/Signal.h"

#include <QWidget>

#include <functional>
#include <optional>
#include <string>
#include <vector>

class QHBoxLayout;
class QVBoxLayout;

namespace orv {

class CustomiseCard;
class RecordingReformatter;
class SettingsStore;
class TemplateManager;

// The panel in which a finished recording's new form is picked: the five output types offered
// for the user's role, and the user's own templates when there are any. A tap marks the card,
// makes the sheet busy and hands the choice to the caller; the sheet never leaves that state by
// itself, and every card ignores taps from then on. The close button always works and only
// calls `onDismiss`.
class CustomiseSheet : public QWidget {
public:
  struct Environment {
    TemplateManager* templateManager; // TemplateManager::shared() when none
    SettingsStore* settings;          // the standard settings ("userRole") when none
  };

  static constexpr int sheetWidth = 780;
  static constexpr int heightWithTemplates = 380;
  static constexpr int heightWithoutTemplates = 260;

  CustomiseSheet(std::string transcript, std::function<void(OutputType)> onCustomise,
                 std::function<void(const NoteTemplate&)> onTemplateCustomise,
                 std::function<void()> onDismiss, Environment environment = {},
                 QWidget* parent = nullptr);
  ~CustomiseSheet() override;

  // The sheet as the recording screen shows it: for the done state's transcript, choices going
  // to the re-formatter with the done state's title and transcript, closing through it too.
  static CustomiseSheet* forRecording(RecordingReformatter& reformatter,
                                      Environment environment = {}, QWidget* parent = nullptr);

  void selectOutputType(OutputType type);
  void selectTemplate(const NoteTemplate& chosen);

  // The role read afresh from the settings.
  UserRole userRole() const;
  const std::string& transcript() const { return transcript_; }
  bool isEnhancing() const { return isEnhancing_; }
  const std::optional<OutputType>& selectedOutputType() const { return selectedOutputType_; }
  const std::optional<NoteTemplate>& selectedTemplate() const { return selectedTemplate_; }

protected:
  void paintEvent(QPaintEvent* event) override;

private:
  QWidget* makeHeader();
  QWidget* divider();
  void layOutChoices();
  void refreshCards();

  std::string transcript_;
  std::function<void(OutputType)> onCustomise_;
  std::function<void(const NoteTemplate&)> onTemplateCustomise_;
  std::function<void()> onDismiss_;
  TemplateManager& templateManager_;
  SettingsStore& settings_;
  Signal<>::Connection templatesConnection_ = 0;

  bool isEnhancing_ = false;
  std::optional<OutputType> selectedOutputType_;
  std::optional<NoteTemplate> selectedTemplate_;

  QVBoxLayout* choices_ = nullptr;
  std::vector<std::pair<OutputType, CustomiseCard*>> outputCards_;
  std::vector<std::pair<NoteTemplate, CustomiseCard*>> templateCards_;
};

} // namespace orv
