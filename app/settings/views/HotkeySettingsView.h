#pragma once

#include "app/settings/HotkeySettings.h"

#include <QWidget>

#include <memory>

class QLabel;

namespace orv {

class DictationKeyChooser;
class SettingsRow;
class SettingsToggle;
class SoftButton;

// The Keyboard page: the five dictation switches in one card (their texts naming the configured
// keys), the dictation key (chosen here on X11; elsewhere the way the desktop gives the keys and
// the shortcuts it bound, followed while the page shows) and, under them, the notice that
// auto-paste waits for accessibility. The trust is read again when the page is shown and each
// time the application becomes active.
class HotkeySettingsView : public QWidget {
  Q_OBJECT
public:
  explicit HotkeySettingsView(HotkeySettings::Environment environment, QWidget* parent = nullptr);
  ~HotkeySettingsView() override;

  HotkeySettings& model() { return *model_; }
  SettingsToggle* hotkeyToggle() const { return toggles_[0]; }
  SettingsToggle* soundsToggle() const { return toggles_[1]; }
  SettingsToggle* autoPasteToggle() const { return toggles_[2]; }
  SettingsToggle* autoCopyToggle() const { return toggles_[3]; }
  SettingsToggle* instantModeToggle() const { return toggles_[4]; }
  QWidget* accessibilityNotice() const { return notice_; }
  // Where the keys come from in a Wayland session; none in an X11 session.
  QLabel* sessionNotice() const { return sessionNotice_; }
  DictationKeyChooser* keyChooser() const { return keyChooser_; }
  SettingsRow* keyRow() const { return keyRow_; }
  QWidget* changeShortcutsButton() const { return changeShortcuts_; }

protected:
  void showEvent(QShowEvent* event) override;

private:
  void addRows(QWidget* card);
  QWidget* makeNotice(QWidget* parent);
  void sync();

  std::unique_ptr<HotkeySettings> model_;
  SettingsToggle* toggles_[5] = {};
  SettingsRow* rows_[5] = {};
  QWidget* notice_ = nullptr;
  QLabel* noticeText_ = nullptr;
  SoftButton* noticeButton_ = nullptr;
  QLabel* sessionNotice_ = nullptr;
  DictationKeyChooser* keyChooser_ = nullptr;
  SettingsRow* keyRow_ = nullptr;
  QWidget* changeShortcuts_ = nullptr;
  uint64_t keysRevision_ = 0;
};

} // namespace orv
