// The sheet as the recording screen shows it: a tap goes to the re-formatter with the finished
// recording's transcript and title.
#include "app/notes/recording/TemplateManager.h"
#include "app/notes/recording/tests/ReformatterFixture.h"
#include "app/notes/recording/views/CustomiseCard.h"
#include "app/notes/recording/views/CustomiseSheet.h"

#include <QApplication>

namespace orv {
namespace {

QApplication& recordingSheetApp() {
  static int argc = 1;
  static char name[] = "customise-sheet-recording-test";
  static char* argv[] = {name, nullptr};
  static auto* app = new QApplication(argc, argv);
  return *app;
}

class CustomiseSheetRecordingTest : public test::ReformatterTest {
protected:
  CustomiseSheetRecordingTest() { recordingSheetApp(); }
};

TEST_F(CustomiseSheetRecordingTest, ATapReformatsTheFinishedRecording) {
  server.script([](const test::RecordingServer::Recorded& r) {
    const std::string pocket = nlohmann::json::parse(r.body)["pocket_type"];
    return enhanced(pocket + " text");
  });
  finish("notes from the site visit", "Site");
  TemplateManager templates(*settings);
  reformatter->customise();
  ASSERT_TRUE(reformatter->showCustomiseSheet());
  std::unique_ptr<CustomiseSheet> sheet(
      CustomiseSheet::forRecording(*reformatter, {&templates, settings.get()}));
  EXPECT_EQ(sheet->transcript(), "notes from the site visit");
  ASSERT_TRUE(pumpUntil([this] { return preparationDone(); }));

  // Role "other": the fourth card is Quick List, prepared as a list.
  auto found = sheet->findChildren<CustomiseCard*>("outputCard");
  auto quickList =
      std::find_if(found.begin(), found.end(), [](auto* c) { return c->name() == "Quick List"; });
  ASSERT_NE(quickList, found.end());
  (*quickList)->click();
  EXPECT_FALSE(reformatter->showCustomiseSheet());
  ASSERT_TRUE(pumpUntilIdle());
  EXPECT_EQ(screen.editableText, "list text");
  EXPECT_EQ(screen.done->title, "Site");
  EXPECT_EQ(screen.done->transcript, "notes from the site visit");
  EXPECT_EQ(server.count(), 5u);

  // The close button closes through the re-formatter as well.
  reformatter->customise();
  std::unique_ptr<CustomiseSheet> again(
      CustomiseSheet::forRecording(*reformatter, {&templates, settings.get()}));
  again->findChild<QAbstractButton*>("close")->click();
  EXPECT_FALSE(reformatter->showCustomiseSheet());
}

} // namespace
} // namespace orv
