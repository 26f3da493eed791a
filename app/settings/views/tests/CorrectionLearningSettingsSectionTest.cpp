// The section of learned spellings, offscreen: the switch and its setting, the excluded
// applications' rows and the "Add app" menu.
#include "app/settings/views/CorrectionLearningSettingsSection.h"
#include "app/dictation/testing/DictationTestSupport.h"
#include "base/tests/PictureFolder.h"
#include "platform/workspace/ScriptedWorkspace.h"

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QMenu>
#include <QToolButton>

#include <filesystem>

namespace orv {
namespace {

using Service = CorrectionLearningService;

QApplication& sectionApp() {
  static int argc = 1;
  static char name[] = "section-test";
  static char* argv[] = {name, nullptr};
  static QApplication* app = new QApplication(argc, argv);
  return *app;
}

class CorrectionLearningSectionTest : public ::testing::Test {
protected:
  void SetUp() override {
    sectionApp();
    settings_ = test::freshSettings();
  }

  std::unique_ptr<CorrectionLearningSettingsSection> show() {
    auto section = std::make_unique<CorrectionLearningSettingsSection>(
        CorrectionLearningSettingsSection::Environment{settings_.get(), &workspace_, &entries_,
                                                       &Service::shared()});
    section->resize(640, 720);
    section->show();
    QApplication::processEvents();
    return section;
  }

  static std::vector<std::string> rowIds(const CorrectionLearningSettingsSection& section) {
    std::vector<std::string> out;
    for (auto* row : section.rows())
      out.push_back(row->objectName().toStdString());
    return out;
  }

  static std::vector<std::string> menuTitles(const CorrectionLearningSettingsSection& section) {
    std::vector<std::string> out;
    for (auto* action : section.addMenu()->actions())
      out.push_back(action->text().toStdString());
    return out;
  }

  static QAction* menuAction(const CorrectionLearningSettingsSection& section,
                             const std::string& title) {
    for (auto* action : section.addMenu()->actions())
      if (action->text().toStdString() == title)
        return action;
    return nullptr;
  }

  std::unique_ptr<SettingsStore> settings_;
  ScriptedWorkspace workspace_;
  DesktopEntries entries_{std::vector<std::filesystem::path>{}};
};

} // namespace

TEST_F(CorrectionLearningSectionTest, OffShowsOnlyTheSwitchAndOnRevealsTheListUnread) {
  auto section = show();
  EXPECT_FALSE(section->isLearningEnabled());
  EXPECT_FALSE(section->exclusionBlock()->isVisible());
  // A fresh account: the six password managers, named by identifier when not installed.
  EXPECT_EQ(rowIds(*section), Service::defaultExcludedApps());
  auto* name = section->rows().front()->findChild<QLabel*>("name");
  EXPECT_EQ(name->text().toStdString(), "com.1password.1password");
  auto* remove = section->rows().front()->findChild<QToolButton*>("remove");
  EXPECT_EQ(remove->accessibleName().toStdString(), "Remove com.1password.1password");

  settings_->set(Service::excludedAppsKey, std::vector<std::string>{"org.behind.back"});
  section->enabledSwitch()->setChecked(true);
  EXPECT_TRUE(section->exclusionBlock()->isVisible());
  EXPECT_EQ(rowIds(*section), Service::defaultExcludedApps()); // not read again
  EXPECT_EQ(settings_->boolean(Service::enabledKey), true);
}

TEST_F(CorrectionLearningSectionTest, AnAppAddedFromTheMenuBecomesARowAndComesBackWhenRemoved) {
  workspace_.setRunningApplications(
      {{Workspace::Application{"Bitwarden", "com.bitwarden.desktop", 3}, {}}});
  auto section = show();
  EXPECT_EQ(menuTitles(*section), std::vector<std::string>{"No other apps are open"});
  EXPECT_FALSE(section->addMenu()->actions().front()->isEnabled());
  section.reset();

  workspace_.setRunningApplications({
      {Workspace::Application{"Acme Notes", "org.acme.notes", 4}, {}},
      {Workspace::Application{"Bitwarden", "com.bitwarden.desktop", 3}, {}},
  });
  section = show();
  ASSERT_EQ(menuTitles(*section), std::vector<std::string>{"Acme Notes"});
  section->enabledSwitch()->setChecked(true);
  menuAction(*section, "Acme Notes")->trigger();
  QApplication::processEvents();
  EXPECT_EQ(rowIds(*section).back(), "org.acme.notes");
  EXPECT_EQ(menuTitles(*section), std::vector<std::string>{"No other apps are open"});

  section->rows().back()->findChild<QToolButton*>("remove")->click();
  QApplication::processEvents();
  EXPECT_EQ(rowIds(*section), Service::defaultExcludedApps());
  EXPECT_EQ(menuTitles(*section), std::vector<std::string>{"Acme Notes"});
  EXPECT_EQ(settings_->stringList(Service::excludedAppsKey), Service::defaultExcludedApps());

  QImage image = section->grab().toImage();
  EXPECT_FALSE(image.isNull());
  const auto file = orv::testing::pictureFolder("settings") / "correction-learning-section.png";
  EXPECT_TRUE(image.save(QString::fromStdString(file.string()), "PNG")) << file;
}

TEST_F(CorrectionLearningSectionTest, SwitchingOffWritesFalseAndEmptiesTheWatchSlot) {
  settings_->set(Service::enabledKey, true);
  auto section = show();
  EXPECT_TRUE(section->exclusionBlock()->isVisible());
  Cancellable task;
  Service::shared().watch = task;
  section->enabledSwitch()->setChecked(false);
  EXPECT_EQ(settings_->boolean(Service::enabledKey), false);
  EXPECT_FALSE(Service::shared().watch);
  EXPECT_TRUE(task.isCancelled());
  EXPECT_FALSE(section->exclusionBlock()->isVisible());
  section->enabledSwitch()->setChecked(true); // starts nothing
  EXPECT_EQ(settings_->boolean(Service::enabledKey), true);
  EXPECT_FALSE(Service::shared().watch);
}

} // namespace orv
