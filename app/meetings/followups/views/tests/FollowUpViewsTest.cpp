// The follow-up views beside a note, offscreen.
#include "app/meetings/followups/views/FollowUpTabBar.h"

#include <QAbstractButton>
#include <QApplication>
#include <QImage>

#include <gtest/gtest.h>

#include <filesystem>

namespace orv {
namespace {

MeetingAction tabBarAction(const std::string& title) {
  MeetingAction action;
  action.title = title;
  action.quote = "q";
  action.app = MeetingAction::App::gmail;
  return action;
}

class FollowUpTabBarTest : public ::testing::Test {
protected:
  static void SetUpTestSuite() {
    ::setenv("QT_QPA_PLATFORM", "offscreen", 0);
    static int argc = 1;
    static char name[] = "orv_tests";
    static char* argv[] = {name, nullptr};
    if (!QApplication::instance())
      new QApplication(argc, argv);
  }
  FollowUpTabsModel model{[](const MeetingAction&) { return FollowUpTabsModel::Draft{}; }};
};

TEST_F(FollowUpTabBarTest, ChipsFollowTheModelAndTheirButtonsDriveIt) {
  FollowUpTabBar bar(model, 32, 150);
  bar.resize(700, 36);
  bar.show();
  model.setNote(1, "");
  EXPECT_EQ(bar.button("noteChip")->text(), "Note"); // an empty title
  EXPECT_EQ(bar.button("noteChip")->toolTip(), "");
  model.setNote(1, "Weekly sync");
  for (const char* title : {"A", "B", "C"})
    model.open(tabBarAction(title));
  EXPECT_EQ(bar.shownTabs(), (std::vector<std::string>{"Aq", "Bq", "Cq"}));
  EXPECT_EQ(bar.button("tab:Cq")->accessibleDescription(), "selected");
  EXPECT_EQ(bar.button("tab:Aq")->accessibleName(), "A, Gmail");
  EXPECT_EQ(bar.button("close:Bq")->accessibleName(), "Close B");

  bar.button("tab:Aq")->click();
  EXPECT_EQ(model.selectedIndex(), 0u);
  bar.button("close:Aq")->click(); // A was in front: B moves into its place
  QApplication::processEvents();
  EXPECT_EQ(bar.shownTabs(), (std::vector<std::string>{"Bq", "Cq"}));
  EXPECT_EQ(model.selectedIndex(), 0u);
  bar.button("noteChip")->click();
  EXPECT_EQ(model.selected.get(), std::nullopt);
  EXPECT_EQ(bar.button("noteChip")->accessibleDescription(), "selected");

  // A long title is cut to the label width with an ellipsis; the tooltip keeps it whole.
  const std::string longTitle(80, 'w');
  model.open(tabBarAction(longTitle));
  auto* chip = bar.button(QString::fromStdString("tab:" + longTitle + "q"));
  ASSERT_TRUE(chip);
  EXPECT_TRUE(chip->text().endsWith(QChar(0x2026)));
  EXPECT_LE(chip->fontMetrics().horizontalAdvance(chip->text()), 150);
  EXPECT_EQ(chip->toolTip().toStdString(), longTitle);

  QApplication::processEvents();
  const QImage picture = bar.grab().toImage();
  std::filesystem::create_directories("followup-snapshots");
  picture.save("followup-snapshots/tab-bar.png");
  EXPECT_FALSE(picture.isNull());
}

} // namespace
} // namespace orv
