#pragma once

// What the Styles tab's tests share: a settings file and a person-style store of their own, the
// main executor on a manual clock, the import's worker as a queue the test drains, a scripted
// style model and chat exports written by the test.
#include "app/dictation/styler/OnDeviceStyleModel.h"
#include "app/dictation/styler/UnavailableStyleModel.h"
#include "app/dictation/testing/DictationTestSupport.h"
#include "app/design/views/DesktopAppearance.h"
#include "app/styles/PersonStyleStore.h"
#include "app/styles/views/StylesSettingsView.h"
#include "base/AtomicFile.h"
#include "base/MainExecutor.h"
#include "base/ManualClock.h"

#include <QApplication>

#include "platform/documents/tests/DocumentFixtures.h"

namespace orv::styles_tab_test {

inline void ensureApp() {
  static int argc = 1;
  static char name[] = "styles-tab-test";
  static char* argv[] = {name, nullptr};
  if (!QApplication::instance())
    new QApplication(argc, argv);
  // The light appearance, as a user's desktop would apply it: tokens and palette agree.
  static DesktopAppearance appearance;
  appearance.apply(ThemePreference::light);
}

// A model that answers its availability as told; the tab never asks it for text.
class ScriptedStyleModel final : public OnDeviceStyleModel {
public:
  std::optional<std::string> reason;
  int asked = 0;
  void unavailableReason(Availability done) override {
    ++asked;
    done(reason);
  }
  void prewarm(const std::string&) override {}
  void respond(const std::string&, const std::string&, long, Cancellable,
               Answer<std::string> done) override {
    done(Outcome<std::string>::success("unused"));
  }
  void generate(const std::string&, const std::string&, OnDeviceStyler::OutputShape, long,
                Cancellable, Answer<OnDeviceStyler::StructuredAnswer>) override {}
};

using orv::test::makeZip;

// Three senders: Ann 3 messages, Bo 2, Cy 1.
inline const std::string chat = "[31/01/2024, 9:15:07 pm] Ann: Morning all! 😊\n"
                                "[31/01/2024, 9:16:00 pm] Bo: hey mate, running late\n"
                                "[31/01/2024, 9:17:00 pm] Ann: No worries, see you soon x\n"
                                "[31/01/2024, 9:18:00 pm] Cy: ok\n"
                                "[31/01/2024, 9:19:00 pm] Bo: cheers, grabbing coffee first\n"
                                "[31/01/2024, 9:20:00 pm] Ann: Lovely, I'll save you a seat 😊\n";

class StylesTabFixture : public ::testing::Test {
protected:
  StylesTabFixture() {
    ensureApp();
    MainExecutor::install(&clock);
  }
  ~StylesTabFixture() override {
    view.reset();
    store.reset();
    MainExecutor::install(nullptr);
  }
  StylesSettingsView::Environment environment() {
    return {*settings,
            *store,
            clock,
            workerQueue,
            clock,
            [this] { return model; },
            writer,
            [] { return std::optional<std::string>("Sam"); },
            [this](QWidget*) { return chosenFile; }};
  }
  StylesSettingsView& shown() {
    view = std::make_unique<StylesSettingsView>(environment());
    view->resize(640, 900);
    view->show();
    settle();
    return *view;
  }
  // Runs the worker's queue and then the main executor's, until both are empty.
  void settle() {
    do {
      QCoreApplication::processEvents();
      QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    } while (workerQueue.runPending() + clock.runPending() > 0);
  }
  std::filesystem::path write(const std::string& name, const std::string& bytes) {
    auto path = folder / name;
    EXPECT_TRUE(writeFileAtomically(path, bytes));
    return path;
  }
  PersonStyle styleNamed(const std::string& name) {
    for (const auto& person : store->people())
      if (person.name == name)
        return person;
    ADD_FAILURE() << "no style named " << name;
    return {};
  }

  ManualClock clock;
  ManualClock workerQueue;
  std::unique_ptr<SettingsStore> settings = test::freshSettings();
  std::filesystem::path folder = test::tempFolder("styles-tab");
  std::unique_ptr<PersonStyleStore> store = std::make_unique<PersonStyleStore>(
      folder / "store", *settings, PersonStyleStore::Naming{}, clock);
  std::shared_ptr<ScriptedStyleModel> scripted = std::make_shared<ScriptedStyleModel>();
  std::shared_ptr<OnDeviceStyleModel> model = scripted;
  TryPersonStyleSheet::Writer writer;
  std::optional<std::filesystem::path> chosenFile;
  std::unique_ptr<StylesSettingsView> view;
};

} // namespace orv::styles_tab_test
