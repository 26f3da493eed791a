/*
 * The recorder, transcriber and delivery order are made in every case; the desktop decides the
 * rest. One that cannot deliver gets only `UnavailableTakeDelivery`. Otherwise the paste service
 * is built first, since the delivery is handed a reference to it, and the note saver comes last.
 */
#include "app/dictation/hotkeys/TakeParts.h"

#include "app/dictation/panel/UnavailableTakeDelivery.h"

#include <utility>

namespace orv {

TakeParts::TakeParts(Environment env)
    : recorder(env.recorder), transcriber(env.transcription, env.speech),
      order(std::make_unique<TakeDeliveryOrder>(env.main)) {
  if (!env.desktop.delivers()) {
    delivery = std::make_unique<UnavailableTakeDelivery>();
    // `autoPaste` and `notes` stay null on this path, even when an outbox and a notes cache were
    // given.
    return;
  }
  AutoPasteService::Environment paste{env.settings,
                                      *env.desktop.accessibility,
                                      *env.desktop.pasteKeys,
                                      env.workspace,
                                      env.nudges,
                                      *env.desktop.takeAlerts,
                                      env.main,
                                      background,
                                      env.wayland ? env.desktop.pasteboard : nullptr,
                                      env.desktop.x11FocusPaste,
                                      env.desktop.primaryPasteboard,
                                      std::move(env.untilShortcutKeysUp)};
  // Needs both: GNOME on X11 leaves it false.
  paste.shiftInsertWhereUnknown = env.wayland && env.gnome;
  paste.shortcutHeardLate = std::move(env.shortcutHeardLate);
  autoPaste = std::make_unique<AutoPasteService>(std::move(paste));
  auto pastes = std::make_unique<PasteDelivery>(*env.desktop.pasteboard, *autoPaste,
                                                *env.desktop.accessibility, env.clock);
  // Set before the move, as `delivery` knows only the base type.
  pastes->whenMayNotHavePasted(std::move(env.mayNotHavePasted));
  delivery = std::move(pastes);
  // Both are dereferenced below, so one alone leaves `notes` null.
  if (env.outbox && env.notesCache)
    notes = std::make_unique<TakeNoteSaver>(TakeNoteSaver::Environment{
        *env.outbox, *env.notesCache, env.notifications, env.main, std::move(env.noteNotice)});
}

} // namespace orv
