#pragma once

#include "app/dictation/corrections/PersonalCorrections.h"

#include <QWidget>

#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

class QLabel;
class QLineEdit;
class QPushButton;
class QVBoxLayout;

namespace orv {

class CustomDictionaryService;
class SettingsStore;

// "Your Words": the transcription hints of the custom dictionary service (added, pasted and
// removed here, synced by the service) and the saved spelling corrections of this machine.
class CustomDictionaryView : public QWidget {
  Q_OBJECT
public:
  struct Environment {
    CustomDictionaryService& dictionaryService;
    SettingsStore& settings; // where the corrections are kept
    std::function<std::optional<std::string>()> clipboardText;
    bool uiSnapshot = false; // started with "--ui-snapshot": showing loads nothing
    // The hint list the page shows; the service's own when unset.
    std::function<std::vector<std::string>()> words = {};
  };
  static constexpr int maxWords = 100;
  static constexpr int maxWordLength = 50;
  static const std::vector<std::pair<std::string, std::string>>& exampleHints();

  // The way back to the page that opened this one: its name on the button, and how to go.
  struct BackLink {
    std::string title;
    std::function<void()> go;
  };
  // Without a back link (opened from its own section) the page shows no back button.
  CustomDictionaryView(Environment environment, std::optional<BackLink> back,
                       QWidget* parent = nullptr);
  ~CustomDictionaryView() override;

  // The page's actions, as its controls run them.
  void submitNewWord();
  void revealAddField();
  void pasteFromClipboard();
  void removeWord(int index);
  void startEditing(const std::string& id);
  void saveCorrection();
  void removeCorrection(const std::string& id);
  void resetCorrectionEditor();
  void retrySync();

  const std::vector<PersonalCorrections::Rule>& corrections() const { return corrections_; }
  const std::optional<std::string>& editingCorrectionID() const { return editingCorrectionID_; }
  const std::optional<std::string>& correctionError() const { return correctionError_; }
  bool showAddField() const { return showAddField_; }
  QLineEdit* newWordField() const { return newWord_; }
  QLineEdit* correctionSourceField() const { return source_; }
  QLineEdit* correctionTargetField() const { return target_; }
  QPushButton* saveButton() const { return save_; }
  QPushButton* cancelButton() const { return cancel_; }
  // Words added, removed and the add-word row revealed here come and go over this long, eased
  // in and out: each such widget runs a child animation named "yourWordsMotion".
  static constexpr int motionMilliseconds = 200;

protected:
  void showEvent(QShowEvent* event) override;

private:
  void refresh();
  void refreshEditor();
  bool persistCorrections(const std::vector<PersonalCorrections::Rule>& list);
  QWidget* correctionCard(const PersonalCorrections::Rule& rule);
  QWidget* wordRow(const std::string& word, int index);
  QWidget* exampleCard();

  Environment env_;
  std::optional<BackLink> back_;
  std::vector<PersonalCorrections::Rule> corrections_;
  std::optional<std::string> editingCorrectionID_;
  std::optional<std::string> correctionError_;
  bool showAddField_ = false;
  QVBoxLayout* correctionList_ = nullptr;
  QLineEdit* source_ = nullptr;
  QLineEdit* target_ = nullptr;
  QPushButton* save_ = nullptr;
  QPushButton* cancel_ = nullptr;
  QLabel* correctionCounter_ = nullptr;
  QLabel* errorLine_ = nullptr;
  QWidget* hints_ = nullptr; // counter, list, add row, "Add Word", sync status
  QVBoxLayout* hintsColumn_ = nullptr;
  QWidget* addRow_ = nullptr;
  QLineEdit* newWord_ = nullptr;
  QPushButton* plus_ = nullptr;
  uint64_t watch_ = 0;
  std::vector<std::string> shownWords_; // the hint list as last drawn
  bool animateNext_ = false;            // the next drawing follows the user's own change
};

} // namespace orv
