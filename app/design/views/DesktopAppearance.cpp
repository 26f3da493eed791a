/*
 * Turns a theme choice into one light-or-dark flag and pushes it through the application. A fixed
 * theme sets the flag directly, while the system theme asks the desktop portal once and then
 * follows its change signal. Both routes end in setDark, which stores the flag, replaces the
 * palettes and tells the appearance followers. Token colours elsewhere read the same flag through
 * isDark.
 */
#include "app/design/views/DesktopAppearance.h"

#include "app/design/AppColor.h"
#include "app/design/views/AppearanceFollower.h"
#include "app/design/views/QtTokens.h"

#include <QApplication>
#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusVariant>
#include <QPalette>
#include <QToolTip>
#include <QWidget>

#include <atomic>

namespace orv {
namespace {

// Shared by the whole process, since isDark is static and colours are resolved without a
// DesktopAppearance at hand. It reads dark until the first setDark.
std::atomic<bool> darkNow{true};
constexpr const char* portalService = "org.freedesktop.portal.Desktop";
constexpr const char* portalPath = "/org/freedesktop/portal/desktop";
constexpr const char* settingsInterface = "org.freedesktop.portal.Settings";
constexpr int portalTimeoutMs = 400; // never hold up the launch on a missing portal

// A reply may hold a variant inside a variant. The loop peels layers until the value is no longer
// a QDBusVariant, so a number wrapped twice and one wrapped once both come out as the plain
// number.
QVariant unwrap(QVariant v) {
  while (v.canConvert<QDBusVariant>() && v.metaType() == QMetaType::fromType<QDBusVariant>())
    v = v.value<QDBusVariant>().variant();
  return v;
}

// A value that is not a number gives nothing rather than false, which keeps "unreadable" apart
// from "no preference" until the caller picks a default.
std::optional<bool> prefersDark(const QVariant& raw) {
  bool ok = false;
  uint scheme = unwrap(raw).toUInt(&ok);
  if (!ok)
    return std::nullopt;
  return scheme == 1; // 1 prefer dark, 2 prefer light, 0 no preference
}

// Resolves each token against the argument, not the stored flag, so the result depends on `dark`
// alone.
QPalette paletteFor(bool dark) {
  auto c = [dark](const DynamicColor& color) { return toQColor(color.resolved(dark)); };
  QPalette p;
  p.setColor(QPalette::Window, c(AppColor::background));
  p.setColor(QPalette::WindowText, c(AppColor::textPrimary));
  p.setColor(QPalette::Base, c(AppColor::surface));
  p.setColor(QPalette::AlternateBase, c(AppColor::surfaceSecondary));
  p.setColor(QPalette::Text, c(AppColor::textPrimary));
  p.setColor(QPalette::Button, c(AppColor::surfaceSecondary));
  p.setColor(QPalette::ButtonText, c(AppColor::textPrimary));
  p.setColor(QPalette::PlaceholderText, c(AppColor::textTertiary));
  p.setColor(QPalette::Highlight, c(AppColor::accent));
  // Text on the lime accent is the dark text colour in both appearances, as on accent buttons.
  p.setColor(QPalette::HighlightedText, toQColor(AppColor::textPrimary.light));
  p.setColor(QPalette::ToolTipBase, c(AppColor::surfaceTertiary));
  p.setColor(QPalette::ToolTipText, c(AppColor::textPrimary));
  p.setColor(QPalette::Disabled, QPalette::Text, c(AppColor::textTertiary));
  p.setColor(QPalette::Disabled, QPalette::WindowText, c(AppColor::textTertiary));
  p.setColor(QPalette::Disabled, QPalette::ButtonText, c(AppColor::textTertiary));
  return p;
}

} // namespace

DesktopAppearance::DesktopAppearance(QObject* parent) : QObject(parent) {
  auto bus = QDBusConnection::sessionBus();
  // clang-format off
  if (bus.isConnected())
    bus.connect(portalService, portalPath, settingsInterface, "SettingChanged", this,
                SLOT(settingChanged(QString,QString,QDBusVariant)));
  // clang-format on
}

bool DesktopAppearance::isDark() {
  return darkNow.load();
}

// Blocks the calling thread while it waits for the reply.
std::optional<bool> DesktopAppearance::portalPrefersDark() {
  auto bus = QDBusConnection::sessionBus();
  if (!bus.isConnected())
    return std::nullopt;
  // The second method is tried only when the first is reported unknown. Any other error, a timeout
  // included, ends the loop, so a portal that does not answer costs one wait of 400 ms, not two.
  for (const char* method : {"ReadOne", "Read"}) {
    auto call =
        QDBusMessage::createMethodCall(portalService, portalPath, settingsInterface, method);
    call << QString("org.freedesktop.appearance") << QString("color-scheme");
    auto reply = bus.call(call, QDBus::Block, portalTimeoutMs);
    if (reply.type() == QDBusMessage::ReplyMessage && !reply.arguments().isEmpty())
      return prefersDark(reply.arguments().first());
    // An older portal has only Read; a missing portal fails both quickly.
    if (reply.errorName() != "org.freedesktop.DBus.Error.UnknownMethod")
      break;
  }
  return std::nullopt;
}

void DesktopAppearance::apply(ThemePreference theme) {
  theme_ = theme;
  switch (theme) {
  case ThemePreference::dark:
    setDark(true);
    break;
  case ThemePreference::light:
    setDark(false);
    break;
  case ThemePreference::system:
    // No answer counts as light.
    setDark(portalPrefersDark().value_or(false));
    break;
  }
}

void DesktopAppearance::observeSystemAppearance(std::function<void()> changed) {
  systemChanged_ = std::move(changed);
}

// The new value arrives with the signal, so the portal is not asked again. The callback runs for
// every colour-scheme change, even under a fixed theme, and after setDark, so it sees the new
// appearance.
void DesktopAppearance::settingChanged(const QString& group, const QString& key,
                                       const QDBusVariant& value) {
  if (group != "org.freedesktop.appearance" || key != "color-scheme")
    return;
  if (theme_ == ThemePreference::system)
    setDark(prefersDark(value.variant()).value_or(false));
  if (systemChanged_)
    systemChanged_();
}

// The flag is stored first because followers resolve their colours through isDark; told earlier,
// they would repaint in the old appearance. Without an application object only the flag changes.
void DesktopAppearance::setDark(bool dark) {
  darkNow.store(dark);
  if (!qApp)
    return;
  QApplication::setPalette(paletteFor(dark));
  // Tool tips keep the palette they were first given unless told: theme them too.
  QToolTip::setPalette(paletteFor(dark));
  AppearanceFollower::appearanceChanged();
  for (QWidget* w : QApplication::topLevelWidgets())
    w->update();
}

} // namespace orv
