// Still pictures of the floating panel: one per state, mode and card section, light and dark.
// Each picture's opaque area must match the geometry (pill, cancel button, follow-up badge)
// within a pixel, with the accent (or the error red) where the design puts it. The pictures are
// kept in the test pictures' folder under "panel-snapshots" for looking at.
#include <gtest/gtest.h>

#include "app/dictation/take/PanelGeometry.h"
#include "app/dictation/take/views/FloatingRecordingPanelView.h"
#include "app/dictation/take/views/Palette.h"
#include "app/dictation/take/views/tests/SnapshotImage.h"
#include "app/testkit/XvfbSession.h"
#include "base/ManualClock.h"
#include "base/tests/PictureFolder.h"

#include <QDir>
#include <QImage>
#include <QPalette>

#include <filesystem>

namespace orv {
namespace {

// The colour expected inside the pill. `error` and `none` both demand that the accent is absent,
// and `error` also demands the error red; `accent` and `none` say nothing about red.
enum class Mark { accent, error, none };

// One picture to take. `name` becomes the file's stem, so two shots sharing a name would overwrite
// each other's picture; `setUp` changes a newly built model, so whatever it leaves alone keeps the
// model's default.
struct Shot {
  const char* name;
  std::function<void(FloatingPanelViewModel&)> setUp;
  Mark mark;
};

MeetingAction action(const char* title, MeetingAction::App app) {
  MeetingAction a;
  a.title = title;
  a.app = app;
  a.quote = "remind me to do it";
  return a;
}

// Built once, on the first call, and gone through again for the dark pass. The set-up functions
// capture nothing, so a shot starts the same way in both passes.
const std::vector<Shot>& shots() {
  using S = FloatingPanelState;
  static const std::vector<Shot> all = {
      {"recording", [](auto& m) { m.state = S::recording; }, Mark::accent},
      {"recording-destination",
       [](auto& m) {
         // Only the destination is set: state and mode stay at the model's defaults.
         m.destination = DestinationBadge::Model{{}, "Text Editor", {}, "Casual"};
       },
       Mark::accent},
      {"recording-quick", [](auto& m) { m.mode = FloatingPanelMode::quick; }, Mark::accent},
      {"processing", [](auto& m) { m.state = S::processing; }, Mark::accent},
      {"reviewing", [](auto& m) { m.state = S::reviewing; }, Mark::accent},
      {"done", [](auto& m) { m.state = S::done; }, Mark::accent},
      {"done-quick",
       [](auto& m) {
         m.state = S::done;
         m.mode = FloatingPanelMode::quick;
       },
       Mark::accent},
      {"cancelled", [](auto& m) { m.state = S::cancelled; }, Mark::none},
      {"error", [](auto& m) { m.state = S::error; }, Mark::error},
      {"no-speech", [](auto& m) { m.state = S::noSpeech; }, Mark::none},
      {"follow-up-badge",
       [](auto& m) {
         m.state = S::done;
         m.showActions({action("Email Sam", MeetingAction::App::gmail),
                        action("Book the room", MeetingAction::App::calendar)},
                       false);
       },
       Mark::accent},
      {"card-status-recording",
       [](auto& m) {
         m.isExpanded = true;
         m.finalTranscript = "";
       },
       Mark::accent},
      {"card-status-error",
       [](auto& m) {
         // The same state is marked `error` when the panel isn't expanded; as a card it must show
         // the accent instead, and red is not checked.
         m.isExpanded = true;
         m.state = S::error;
       },
       Mark::accent},
      {"card-came-back-empty",
       [](auto& m) {
         m.isExpanded = true;
         m.state = S::error;
         m.errorText = "No words came back from this take. Retry transcribes its recording again.";
       },
       Mark::accent},
      {"card-style-question",
       [](auto& m) {
         m.isExpanded = true;
         m.state = S::done;
         m.styleQuestion = "There is no obvious style for Text Editor.";
         m.suggestedPocket = PocketType::note;
         m.styleChoices = {PocketType::note, PocketType::email, PocketType::text};
       },
       Mark::accent},
      {"card-drafting",
       [](auto& m) {
         m.isExpanded = true;
         m.state = S::done;
         m.isDrafting = true;
       },
       Mark::accent},
      {"card-draft",
       [](auto& m) {
         m.isExpanded = true;
         m.state = S::done;
         m.draft = "Hi Sam, the deck is attached. Let me know what you think.";
         m.matchAppLabel = "Email style";
       },
       Mark::accent},
      {"card-follow-ups",
       [](auto& m) {
         m.isExpanded = true;
         m.state = S::done;
         m.finalTranscript = "Send Sam the deck and book the room for Friday.";
         m.showActions({action("Email Sam", MeetingAction::App::gmail),
                        action("Book the room", MeetingAction::App::calendar)},
                       false);
         // The id is read back from the pending list, so this has to follow `showActions`; index 0
         // opens the first follow-up, the email.
         m.expandedActionID = m.pendingActions.get()[0].id();
       },
       Mark::accent},
      {"card-outcome",
       [](auto& m) {
         m.isExpanded = true;
         m.state = S::done;
         m.finalTranscript = "Remind me to call Jo.";
         m.actionOutcome = "Added to Reminders.";
       },
       Mark::accent},
      {"card-no-speech",
       [](auto& m) {
         m.isExpanded = true;
         m.state = S::noSpeech;
       },
       Mark::none},
  };
  return all;
}

using testing::hasColourIn;
using testing::opaqueBounds;

// Takes each shot in light and then in dark: set up the model, build and settle the view, grab it,
// save the picture, then compare its opaque area and colours with what the view reports. The
// checks are EXPECTs that carry the file name, so one bad picture doesn't stop the rest.
TEST(PanelSnapshots, OpaqueBoundsMatchTheGeometryWithTheAccentWhereItBelongs) {
  testing::XvfbSession::ensure();
  const auto folder = orv::testing::pictureFolder("panel-snapshots");
  std::filesystem::create_directories(folder);
  for (bool dark : {false, true}) {
    for (const Shot& shot : shots()) {
      ManualClock clock;
      FloatingPanelViewModel model;
      shot.setUp(model);
      // Read after `setUp`, because the panel's size depends on the mode and some shots switch it
      // to quick.
      const auto size = PanelGeometry::panelSize(model.mode);
      FloatingRecordingPanelView view(model, {}, {}, clock, clock);
      view.resize(int(size.width), int(size.height));
      QPalette palette = view.palette();
      // The window colour is the one thing that differs between the two passes before the grab, so
      // the view has nothing else here to tell dark from light.
      palette.setColor(QPalette::Window, dark ? QColor(30, 30, 30) : QColor(240, 240, 240));
      view.setPalette(palette);
      // Sent by hand once the view has its final size and palette, so that what listens to the
      // model catches up with the fields `setUp` wrote directly.
      model.changed.notify();
      // The manual clock moves only when told to, so the processing shot gets ten seconds and one
      // progress tick by hand; without them it would be pictured at its very start.
      if (model.state == FloatingPanelState::processing) {
        clock.advanceSeconds(10);
        view.viewState().progressTick();
      }
      // Must come before the grab: with the clock standing still, motion timed by it would not
      // reach its end by waiting.
      view.settle();
      // A fixed format with alpha, its colours not multiplied by that alpha, whatever format the
      // grab came in.
      const QImage image = view.grab().toImage().convertToFormat(QImage::Format_ARGB32);
      const std::string name = std::string(shot.name) + (dark ? "-dark" : "-light") + ".png";
      image.save(QString::fromStdString((folder / name).string()));

      const QRectF pill = view.pillRect();
      // Starts from the pill and grows to take in the cancel button and the badge when the view
      // has them. A pill from x 10 to 110 with a button from 120 to 140 gives an expected span of
      // 10 to 140.
      QRectF expected = pill;
      if (!view.cancelButtonRect().isEmpty())
        expected |= view.cancelButtonRect();
      if (!view.followUpBadgeRect().isEmpty())
        expected |= view.followUpBadgeRect();
      const QRect bounds = opaqueBounds(image);
      EXPECT_NEAR(bounds.left(), expected.left(), 1) << name;
      EXPECT_NEAR(bounds.top(), expected.top(), 1) << name;
      // `QRect::right()` is the last pixel inside, while `QRectF::right()` is the edge after it. A
      // left of 10 and a width of 100 give 109 and 110, hence the 1 added here and for the bottom.
      EXPECT_NEAR(bounds.right() + 1, expected.right(), 1) << name;
      EXPECT_NEAR(bounds.bottom() + 1, expected.bottom(), 1) << name;

      // Rounded outwards to whole pixels, then drawn in by two, which keeps blended edge pixels
      // out of the colour search: 10.4 to 50.6 becomes 10 to 51, then 12 to 49.
      const QRect inside = pill.toAlignedRect().adjusted(2, 2, -2, -2);
      const QColor accent = Palette::accent.resolved(dark);
      const QColor red = Palette::error.resolved(dark);
      // Works both ways: a missing accent fails an `accent` shot, and a stray one fails the
      // others.
      EXPECT_EQ(hasColourIn(image, inside, accent), shot.mark == Mark::accent) << name;
      if (shot.mark == Mark::error) {
        EXPECT_TRUE(hasColourIn(image, inside, red)) << name;
      }
    }
  }
}

} // namespace
} // namespace orv
