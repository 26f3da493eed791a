/*
 * Builds the Keyboard page once and afterwards updates it through sync(), which copies the state
 * of the HotkeySettings model and of the desktop's keys into the widgets. Clicks travel the other
 * way, from a switch or button to a call on the model. The model's change callback and a timer
 * both lead back to sync(). The constructor creates the model first because the rows and the
 * notice read it while they are built, and it calls sync() last to replace their starting texts.
 */
#include "app/settings/views/HotkeySettingsView.h"

#include "app/dictation/take/views/Palette.h"
#include "app/settings/views/DictationKeyChooser.h"
#include "app/settings/views/SettingsCard.h"
#include "app/settings/views/SettingsDivider.h"
#include "app/settings/views/SettingsGlyph.h"
#include "app/settings/views/SettingsRow.h"
#include "app/settings/views/SettingsToggle.h"
#include "app/settings/views/SoftButton.h"
#include "platform/hotkeys/HotkeyNames.h"

#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QTimer>
#include <QVBoxLayout>

namespace orv {
namespace {

struct HotkeyRowText {
  const char* title;
  const char* description; // "{fn}" and "{paste}" stand for the configured keys
};

// A row's position is its identity. addRows and sync() pair the same positions with the model's
// getters and setters, and rowDescription tests for 0 and 4, so a new order here has to be carried
// through all of them.
constexpr HotkeyRowText hotkeyRows[5] = {
    {"Orvindle Keyboard", "Double-tap the {fn} key to instantly record from any app"},
    {"Dictation sounds", "Play a soft chime when dictation starts and stops"},
    {"Paste automatically",
     "Drop your text straight into whatever you're typing in, no {paste} needed"},
    {"Auto-copy result", "Copy the transcript to the clipboard when it finishes"},
    {"Instant mode", "Skip the AI cleanup pass for {fn} dictations. Much faster, but keeps filler "
                     "words and doesn't fix grammar"},
};

constexpr const char* x11KeyText =
    "The key you hold or double-tap to dictate. Most keyboards report no Fn key to the "
    "desktop, so Right Ctrl is used unless you choose another.";

// Off X11 the row says which way the desktop gives the keys, and the shortcuts it bound.
QString keyRowText(const DesktopKeysGuide& guide) {
  if (guide.offersKeyChooser)
    return x11KeyText;
  // With heading "H", body "B" and one shortcut named "Dictate" on Ctrl+Alt+D the text is "H. B",
  // then "Dictate: Ctrl+Alt+D" on a line of its own.
  std::string text = guide.heading + ". " + guide.body;
  for (const auto& s : guide.shortcuts)
    text += "\n" + s.name + ": " + s.trigger;
  return QString::fromStdString(text);
}

// GNOME before 48 has one custom shortcut, and each press of it starts or ends a take.
QString gnomeRowDescription(int row, const DesktopKeys::Snapshot& desktop) {
  // With no shortcut known the words "your custom shortcut" fill its place, as in "Skip the AI
  // cleanup pass for your custom shortcut dictations".
  const QString shortcut = desktop.customShortcut.empty()
                               ? QString("your custom shortcut")
                               : QString::fromStdString(desktop.customShortcut);
  // rowDescription passes only 0 or 4, so whatever is not row 0 gets the Instant mode text.
  if (row == 0)
    return "Press " + shortcut +
           " (GNOME's custom shortcut) to start a take from any app, and again to end it";
  return "Skip the AI cleanup pass for " + shortcut +
         " dictations. Much faster, but keeps filler words and doesn't fix grammar";
}

QString rowDescription(int row, const HotkeyNames& keys) {
  // Rows 0 and 4 are the two whose texts contain {fn}. The others keep their ordinary text on
  // GNOME as well.
  if (const auto desktop = DesktopKeys::current();
      (row == 0 || row == 4) && desktop.route == DesktopKeys::Route::compositorBinding &&
      desktop.desktop == "GNOME")
    return gnomeRowDescription(row, desktop);
  QString text = QString::fromUtf8(hotkeyRows[row].description);
  // This has to come before {fn} is filled in, because afterwards the phrase to look for is gone.
  // A plain key such as Right Ctrl keeps the article: "Double-tap the Right Ctrl key".
  if (keys.keysAreDesktopShortcuts()) // a shortcut, not a key: "Double-tap Ctrl+Alt+D"
    text.replace("the {fn} key", "{fn}");
  return text.replace("{fn}", QString::fromStdString(keys.fn()))
      .replace("{paste}", QString::fromStdString(keys.paste()));
}

// Gives a style sheet rule for the light or dark look the widget has now. HexArgb writes the alpha
// first, as #AARRGGBB, so a translucent colour keeps its alpha.
QString hotkeyColour(const QWidget& widget, const PaletteColor& colour) {
  return QString("color: %1").arg(colour.resolved(Palette::isDark(widget)).name(QColor::HexArgb));
}

// The notice's rounded control-fill background.
class HotkeyNoticeFrame final : public QWidget {
public:
  using QWidget::QWidget;

protected:
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(Palette::panelFill.resolved(Palette::isDark(*this)));
    painter.drawRoundedRect(QRectF(rect()), 8, 8);
  }
};

} // namespace

HotkeySettingsView::HotkeySettingsView(HotkeySettings::Environment environment, QWidget* parent)
    : QWidget(parent) {
  setObjectName("HotkeySettingsView");
  // The callback may only do work once the rows exist. toggles_ starts out as null pointers, so an
  // earlier call ends at the first check in sync(), before model_ is used.
  model_ = std::make_unique<HotkeySettings>(environment, [this] { sync(); });
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(16);

  auto* header = new QVBoxLayout();
  header->setSpacing(4);
  auto* title = new QLabel("Keyboard", this);
  title->setFont(Palette::font(26, QFont::DemiBold));
  title->setStyleSheet(hotkeyColour(*this, Palette::textPrimary));
  auto* subtitle =
      new QLabel("Instantly record and transcribe your notes from anywhere on your computer", this);
  subtitle->setFont(Palette::font(13, QFont::Normal));
  subtitle->setStyleSheet(hotkeyColour(*this, Palette::dimGrey));
  subtitle->setWordWrap(true);
  header->addWidget(title);
  header->addWidget(subtitle);
  const std::string session = HotkeySettings::sessionNotice(DesktopSession::current());
  // An empty notice creates no label, and sessionNotice_ stays null. Users of sessionNotice() have
  // to expect that.
  if (!session.empty()) {
    sessionNotice_ = new QLabel(QString::fromStdString(session), this);
    sessionNotice_->setFont(Palette::font(13, QFont::Normal));
    sessionNotice_->setStyleSheet(hotkeyColour(*this, Palette::dimGrey));
    sessionNotice_->setWordWrap(true);
    sessionNotice_->setAccessibleName("Wayland session");
    header->addWidget(sessionNotice_);
  }
  column->addLayout(header);

  auto* card = new SettingsCard(this);
  addRows(card);
  column->addWidget(card);
  column->addStretch(1);

  // Passing this as the context ends the connection together with the page, although the
  // application object lives on.
  connect(qGuiApp, &QGuiApplication::applicationStateChanged, this,
          [this](Qt::ApplicationState state) {
            if (state == Qt::ApplicationActive)
              model_->refreshAccessibility();
          });
  // The desktop's answers come from the portal's thread; the page follows them while shown.
  auto* keysWatch = new QTimer(this);
  // Polling compares only a revision number, so a tick without news costs little. A hidden page
  // skips the update but keeps its old number, and the first tick after it is shown again, at most
  // about half a second later, catches up.
  keysWatch->setInterval(500);
  connect(keysWatch, &QTimer::timeout, this, [this] {
    if (isVisible() && DesktopKeys::current().revision != keysRevision_)
      sync();
  });
  keysWatch->start();
  sync();
}

HotkeySettingsView::~HotkeySettingsView() = default;

// Fills the card from three lists that run in parallel: the texts, the current values and the
// setters. The dictation key row goes in directly after row 0, and the notice comes last. The card
// is cast without a check, so the caller must pass a SettingsCard.
void HotkeySettingsView::addRows(QWidget* card) {
  auto* cardColumn = static_cast<SettingsCard*>(card)->column(0, 0);
  const bool values[5] = {model_->hotkeyEnabled(), model_->dictationSoundsEnabled(),
                          model_->autoPasteEnabled(), model_->autoCopyEnabled(),
                          model_->instantModeEnabled()};
  // Member pointers let one loop connect all five switches: a click on the switch at i = 3 calls
  // setAutoCopyEnabled with the new value.
  void (HotkeySettings::*setters[5])(bool) = {
      &HotkeySettings::setHotkeyEnabled, &HotkeySettings::setDictationSoundsEnabled,
      &HotkeySettings::setAutoPasteEnabled, &HotkeySettings::setAutoCopyEnabled,
      &HotkeySettings::setInstantModeEnabled};
  QWidget* content = static_cast<SettingsCard*>(card)->content();
  for (int i = 0; i < 5; ++i) {
    if (i > 0)
      cardColumn->addWidget(new SettingsDivider(content));
    toggles_[i] = new SettingsToggle(hotkeyRows[i].title, values[i], content);
    // Only the user's clicks write: drawing the initial values runs nothing.
    connect(toggles_[i], &QAbstractButton::clicked, this,
            [this, setter = setters[i]](bool on) { (model_.get()->*setter)(on); });
    // The description still holds its {fn} and {paste} marks here; sync() puts in the real names
    // before the constructor ends.
    rows_[i] =
        new SettingsRow(hotkeyRows[i].title, hotkeyRows[i].description, toggles_[i], content);
    cardColumn->addWidget(rows_[i]);
    if (i == 0) {
      cardColumn->addWidget(new SettingsDivider(content));
      auto* trailing = new QWidget(content);
      auto* trailingRow = new QHBoxLayout(trailing);
      trailingRow->setContentsMargins(0, 0, 0, 0);
      // The key chooser and the button are both created whatever the session is. sync() then shows
      // or hides each of them from the guide, so nothing has to be rebuilt when the desktop's
      // answer changes.
      keyChooser_ = new DictationKeyChooser(
          [this](const std::string& keySym) { model_->setDictationKey(keySym); }, trailing);
      changeShortcuts_ = new SoftButton(
          "Change shortcuts", [this] { model_->changeShortcuts(); }, trailing);
      trailingRow->addWidget(keyChooser_);
      trailingRow->addWidget(changeShortcuts_);
      keyRow_ = new SettingsRow("Dictation key", x11KeyText, trailing, content);
      cardColumn->addWidget(keyRow_);
    }
  }
  notice_ = makeNotice(content);
  cardColumn->addWidget(notice_);
}

// Returns the outer widget, whose margins hold the frame off the card's edge. Because the caller
// keeps that one as notice_, hiding it removes the margins along with the frame. The label and the
// button are kept in members for sync() to update.
QWidget* HotkeySettingsView::makeNotice(QWidget* parent) {
  auto* inset = new QWidget(parent);
  auto* insetLayout = new QVBoxLayout(inset);
  insetLayout->setContentsMargins(14, 14, 14, 14);
  auto* frame = new HotkeyNoticeFrame(inset);
  insetLayout->addWidget(frame);
  auto* row = new QHBoxLayout(frame);
  row->setContentsMargins(10, 10, 10, 10);
  row->setSpacing(8);
  row->addWidget(new SettingsGlyph("exclamationmark.triangle", 18, Palette::dimGrey, frame), 0,
                 Qt::AlignVCenter);
  auto* text = new QLabel(QString::fromStdString(model_->noticeText()), frame);
  text->setObjectName("accessibilityNoticeText");
  text->setFont(Palette::font(12, QFont::Normal));
  text->setStyleSheet(hotkeyColour(*this, Palette::dimGrey));
  text->setWordWrap(true);
  row->addWidget(text, 1);
  // The fallback text covers a model that offers no button at this moment; sync() hides the button
  // in that case. A click calls requestAccessibility whatever the label says.
  noticeButton_ = new SoftButton(
      model_->noticeButton().value_or("Open Settings"), [this] { model_->requestAccessibility(); },
      frame);
  row->addWidget(noticeButton_, 0, Qt::AlignVCenter);
  noticeText_ = text;
  return inset;
}

// Only asks the model to look again. The widgets themselves are changed in sync().
void HotkeySettingsView::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  model_->refreshAccessibility();
  model_->refreshDesktopKeys();
}

void HotkeySettingsView::sync() {
  if (!toggles_[4])
    return; // still being built
  // setChecked emits toggled but not clicked, and addRows listens to clicked. Updating the
  // switches from the model therefore does not write the values back and start a loop.
  toggles_[0]->setChecked(model_->hotkeyEnabled());
  toggles_[1]->setChecked(model_->dictationSoundsEnabled());
  toggles_[2]->setChecked(model_->autoPasteEnabled());
  toggles_[3]->setChecked(model_->autoCopyEnabled());
  toggles_[4]->setChecked(model_->instantModeEnabled());
  // Built anew on each pass, so the descriptions name the keys as they are configured now.
  const HotkeyNames keys(model_->settings());
  for (int i = 0; i < 5; ++i)
    rows_[i]->descriptionLabel()->setText(rowDescription(i, keys));
  notice_->setVisible(model_->showsAccessibilityNotice());
  noticeText_->setText(QString::fromStdString(model_->noticeText()));
  const auto button = model_->noticeButton();
  noticeButton_->setVisible(button.has_value());
  // A hidden button keeps its last text, as there is no new one to give it.
  if (button)
    noticeButton_->setText(QString::fromStdString(*button));
  // Taken before the guide: should the desktop answer between the two calls, the stored number is
  // the older one, and the next tick on a visible page runs sync() again.
  keysRevision_ = DesktopKeys::current().revision;
  const DesktopKeysGuide guide = model_->keysGuide();
  keyRow_->descriptionLabel()->setText(keyRowText(guide));
  keyChooser_->setVisible(guide.offersKeyChooser);
  changeShortcuts_->setVisible(guide.offersChangeShortcuts);
  // This show takes the choices and the current key and is not QWidget::show(); visibility was
  // settled above.
  if (guide.offersKeyChooser)
    keyChooser_->show(model_->keyChoices(), model_->dictationKey());
}

} // namespace orv
