// The handoff panes' models over the real client and launcher, with the fake `claude`.
#include "app/agents/AgentHandoffModel.h"
#include "app/agents/GeneralAgentHandoffModel.h"
#include "app/agents/ProjectPromptReviewModel.h"
#include "app/agents/tests/AgentHandoffTestSupport.h"

#include "base/tests/RunUntil.h"

#include <gtest/gtest.h>

using namespace orv;
namespace fs = std::filesystem;

namespace {

const std::string handoffCancelled = ProjectPromptReviewModel::cancelledText;

// Each test gets a launcher helper of its own, with fresh folders, settings and environment
// variables. The models report back through two callbacks: busyTrail keeps each busy change in
// order, and dismissals counts the requests to close the sheet. All models of one test share both,
// so a test clears busyTrail where an earlier run would otherwise show up in it.
class AgentHandoffModelsTest : public ::testing::Test {
protected:
  void SetUp() override {
    // Checked before the helper exists, because its constructor changes the process environment.
    // Skipping here also skips the test body, which may therefore use the launcher without
    // checking it.
    if (!test::AgentHandoffLauncher::admitted())
      GTEST_SKIP() << "the test program is admitted by the launcher only in builds configured "
                      "with -DORV_IPC_TEST_PEERS=ON (scripts/test.sh)";
    launcher.emplace();
  }
  std::unique_ptr<ProjectPromptReviewModel> projectModel(std::string transcript = "We ship Friday.",
                                                         std::string note = "Notes") {
    // The model gets references into the launcher and callbacks that capture the fixture, so it
    // must not outlive the test. The tests keep their models in local variables for that reason.
    return std::make_unique<ProjectPromptReviewModel>(
        "Weekly sync", std::move(transcript), std::move(note), launcher->services(),
        [this](bool busy) { busyTrail.push_back(busy); }, [this] { ++dismissals; });
  }
  std::unique_ptr<GeneralAgentHandoffModel> generalModel(std::string transcript = "We ship.",
                                                         std::string note = "Notes") {
    return std::make_unique<GeneralAgentHandoffModel>(
        "Weekly sync", std::move(transcript), std::move(note), launcher->services(),
        [this](bool busy) { busyTrail.push_back(busy); }, [this] { ++dismissals; });
  }
  // The client is built on the launcher's clock, so its replies reach a model only while that
  // clock is being run.
  template <class Done> bool await(Done done) { return test::runUntil(launcher->clock, done); }
  // True means that the preparation ended, not that it succeeded; callers check the drafts or the
  // error themselves.
  bool prepared(ProjectPromptReviewModel& model) {
    model.startPreparation();
    return await([&] { return !model.preparing(); });
  }
  // Reads back the request file from the handoff folder, so tests compare what was really written
  // for the agent and not the model's own state.
  static nlohmann::json handoffRequest(const fs::path& folder) {
    return nlohmann::json::parse(test::readFile(folder / "request.json"));
  }

  std::optional<test::AgentHandoffLauncher> launcher;
  std::vector<bool> busyTrail;
  int dismissals = 0;
};

TEST_F(AgentHandoffModelsTest, PreparationPhase) {
  // Whitespace counts as no text. Preparation is refused only when the transcript and the note are
  // both blank; the next check passes with a note alone.
  for (auto [transcript, note] : {std::pair{"", ""}, std::pair{" \n", "\t"}})
    EXPECT_FALSE(projectModel(transcript, note)->prepareEnabled()) << "blank meeting";
  EXPECT_TRUE(projectModel("", "Only a note")->prepareEnabled());
  EXPECT_EQ(projectModel("", "Only a note")->meetingText(), "Only a note");

  auto model = projectModel();
  EXPECT_EQ(model->contextSources(), "");
  model->startPreparation();
  // Nothing has run the clock yet, so the busy state must be set within the call itself. That
  // keeps a second press from starting another run.
  EXPECT_TRUE(model->preparing());
  EXPECT_FALSE(model->prepareEnabled());
  ASSERT_TRUE(await([&] { return !model->preparing(); }));
  // Compared as a whole, so a repeated or missing busy report fails as well as a wrong one.
  EXPECT_EQ(busyTrail, (std::vector<bool>{true, false}));
  auto sent = launcher->lastPreparationRequest();
  EXPECT_EQ(sent["task"], ProjectPromptReviewModel::taskPrefix) << "ends in the blank";
  EXPECT_EQ(sent["title"], "Weekly sync");
  EXPECT_EQ(sent["noteText"], "Notes");
  ASSERT_TRUE(model->drafts());
  // The helper's default answer holds the drafts "a" and "b", in that order, and the first one
  // becomes the selection.
  EXPECT_EQ(model->selectedID(), "a");
  EXPECT_EQ(model->currentPrompt(), "Ship the site");
  EXPECT_EQ(model->selectedDraft()->missingContext, std::vector<std::string>{"Owner of Website"});

  // The context is kept in the settings and sent as typed; an empty answer selects nothing.
  auto second = projectModel();
  second->setContextSources("  Drive: /Projects \n");
  EXPECT_EQ(launcher->store.string(ProjectPromptReviewModel::contextSourcesKey),
            "  Drive: /Projects \n");
  // The running launcher keeps the environment it started with, but the answer file is rewritten
  // under the same path, so the fake's next run returns no projects.
  launcher->answer({});
  ASSERT_TRUE(prepared(*second));
  EXPECT_EQ(launcher->lastPreparationRequest()["task"],
            std::string(ProjectPromptReviewModel::taskPrefix) + "  Drive: /Projects \n");
  // An empty answer is still an answer: drafts() is set but has nothing to select. Reset is
  // therefore enabled while copy and start are not.
  ASSERT_TRUE(second->drafts());
  EXPECT_EQ(second->selectedID(), "");
  EXPECT_EQ(second->selectedDraft(), nullptr);
  EXPECT_FALSE(second->copyEnabled());
  EXPECT_FALSE(second->startEnabled());
  EXPECT_TRUE(second->resetEnabled());
  EXPECT_EQ(projectModel()->contextSources(), "  Drive: /Projects \n") << "kept across sheets";
  second->manageConnections();
  EXPECT_EQ(launcher->openedURLs,
            std::vector<std::string>{ProjectPromptReviewModel::manageConnectionsAddress()});
}

TEST_F(AgentHandoffModelsTest, FailedAndCancelledPreparations) {
  auto model = projectModel();
  // A failing run: the error is shown; the next preparation clears it when it starts.
  launcher->useClaudeAt(launcher->tools.path() / "missing/claude");
  // This passes although the run fails, since prepared() waits only for the end.
  ASSERT_TRUE(prepared(*model));
  EXPECT_EQ(model->errorMessage(), "Claude Code was not found. Install its CLI or choose the "
                                   "executable path, then sign in through that CLI.");
  EXPECT_FALSE(model->drafts());

  // Cancelled while waiting: the message, no drafts, the context still there.
  test::writeFile(launcher->tools.path() / "slow/claude",
                  "#!/bin/sh\n: > \"$FAKE_CLAUDE_RECORD/slow.started\"\nexec sleep 60\n");
  // The script leaves a marker file once it runs and then becomes a 60 second sleep, so the
  // preparation cannot finish by itself before the test cancels it.
  launcher->useClaudeAt(launcher->tools.path() / "slow/claude");
  model->setContextSources("register");
  model->startPreparation();
  // The earlier "not found" error is gone before the clock runs again, so the start clears it and
  // not the outcome.
  EXPECT_EQ(model->errorMessage(), std::nullopt);
  // Waiting for the marker makes the cancel hit a running tool, not a request that is still on its
  // way.
  ASSERT_TRUE(launcher->awaitPath(launcher->record() / "slow.started"));
  model->cancelPreparation();
  // The cancelled run still reports an outcome over the clock, and the message below comes with
  // it.
  ASSERT_TRUE(await([&] { return !model->preparing(); }));
  EXPECT_EQ(model->errorMessage(), handoffCancelled);
  EXPECT_FALSE(model->drafts());
  EXPECT_EQ(model->contextSources(), "register");

  // "Done" during a preparation cancels it and closes the sheet at once.
  fs::remove(launcher->record() / "slow.started");
  busyTrail.clear();
  model->startPreparation();
  EXPECT_TRUE(model->doneEnabled()) << "Done stays enabled while preparing";
  // The old marker was removed above; otherwise this would return at once on the file left by the
  // previous run.
  ASSERT_TRUE(launcher->awaitPath(launcher->record() / "slow.started"));
  model->done();
  // Counted before the clock runs again, so closing does not wait for the cancelled run to end.
  EXPECT_EQ(dismissals, 1);
  ASSERT_TRUE(await([&] { return !model->preparing(); }));
  EXPECT_EQ(model->errorMessage(), handoffCancelled);
  EXPECT_EQ(busyTrail, (std::vector<bool>{true, false}));

  // A model that goes away cancels its preparation; the late outcome touches nothing.
  fs::remove(launcher->record() / "slow.started");
  auto leaving = projectModel();
  leaving->startPreparation();
  ASSERT_TRUE(launcher->awaitPath(launcher->record() / "slow.started"));
  leaving.reset();
  // No model is left to ask for a result. The point is that the callbacks queued by now can run
  // after its destruction.
  launcher->clock.runPending();
}

TEST_F(AgentHandoffModelsTest, ReviewEditsCopyAndStart) {
  auto model = projectModel();
  ASSERT_TRUE(prepared(*model));
  // Edit A, look at B, back to A.
  model->editPrompt("Ship the site by Friday");
  model->select("b");
  // Edits are kept per draft, so B still shows the prompt from the answer while A's edit waits
  // under its own ID.
  EXPECT_EQ(model->currentPrompt(), "Fix the app");
  model->select("a");
  EXPECT_EQ(model->currentPrompt(), "Ship the site by Friday");
  // An emptied edit stays empty; blanks copy but do not start.
  model->editPrompt("");
  // An edit that exists wins over the draft even when it is empty. Falling back to "Ship the site"
  // would make it impossible to clear the editor.
  EXPECT_EQ(model->currentPrompt(), "");
  EXPECT_FALSE(model->copyEnabled());
  EXPECT_FALSE(model->startEnabled());
  model->editPrompt("  \n ");
  // Copying needs any character at all, starting needs one that is not whitespace. These four
  // characters meet only the first condition.
  EXPECT_TRUE(model->copyEnabled());
  EXPECT_FALSE(model->startEnabled());
  model->copyPrompt();
  EXPECT_EQ(launcher->copied, std::vector<std::string>{"  \n "});
  // The method checks the condition itself, so a call that does not come through the disabled
  // button starts nothing either.
  model->startSelectedDraft();
  EXPECT_FALSE(model->opening());

  // Start A; switch to B while it runs: the outcome is A's.
  model->editPrompt(" Ship the site by Friday\n");
  // Drops the true and false left by the preparation, so that the trail below belongs to the start
  // alone.
  busyTrail.clear();
  model->startSelectedDraft();
  EXPECT_TRUE(model->opening());
  EXPECT_EQ(model->startTitle(), "Opening\u2026");
  // Unlike a preparation, which Done cancels, a start in progress keeps the sheet open.
  EXPECT_FALSE(model->doneEnabled());
  EXPECT_FALSE(model->resetEnabled());
  model->select("b");
  // Only one start runs at a time, whichever draft is selected, and the editor is locked for B as
  // well.
  EXPECT_FALSE(model->startEnabled());
  EXPECT_FALSE(model->editorEnabled());
  ASSERT_TRUE(await([&] { return !model->opening(); }));
  EXPECT_EQ(busyTrail, (std::vector<bool>{true, false}));
  // opened() maps a draft's ID to its handoff folder. It is keyed by the draft that was started,
  // not by the one selected when the outcome arrives. The assertion also guards the at("a") below,
  // which throws when the entry is missing.
  ASSERT_EQ(model->opened().count("a"), 1u);
  EXPECT_EQ(model->opened().count("b"), 0u);
  auto sent = handoffRequest(model->opened().at("a"));
  EXPECT_EQ(sent["task"], " Ship the site by Friday\n") << "untrimmed";
  // The title is the draft's own, not the meeting's "Weekly sync", while the transcript is the
  // meeting's in full.
  EXPECT_EQ(sent["title"], "Website");
  EXPECT_EQ(sent["transcript"], "We ship Friday.");
  EXPECT_TRUE(model->startEnabled()) << "B can still start";

  // A stays read-only; copy still works; its folder can be shown.
  model->select("a");
  EXPECT_FALSE(model->editorEnabled());
  EXPECT_FALSE(model->startEnabled());
  // The model ignores the edit itself and does not rely on the editor being disabled: the prompt
  // must keep matching what was sent.
  model->editPrompt("changed");
  EXPECT_EQ(model->currentPrompt(), " Ship the site by Friday\n");
  model->copyPrompt();
  EXPECT_EQ(launcher->copied.back(), " Ship the site by Friday\n");
  model->showHandoffFolder();
  EXPECT_EQ(launcher->revealed, std::vector<fs::path>{model->opened().at("a")});

  // A failed start of B: the error, B not opened, and it can start again.
  model->select("b");
  // The path is changed in the settings after A was opened, so it affects only the next start.
  launcher->useClaudeAt(launcher->tools.path() / "missing/claude");
  model->startSelectedDraft();
  ASSERT_TRUE(await([&] { return !model->opening(); }));
  EXPECT_EQ(model->errorMessage(), "Claude Code was not found. Install its CLI or choose the "
                                   "executable path, then sign in through that CLI.");
  EXPECT_EQ(model->opened().count("b"), 0u);
  // Only an entry in opened() locks a draft, so an error leaves B free for another try.
  EXPECT_TRUE(model->startEnabled());
}

TEST_F(AgentHandoffModelsTest, DiscardAndKeep) {
  auto model = projectModel();
  model->setContextSources("register");
  ASSERT_TRUE(prepared(*model));
  model->editPrompt("edited");
  // An edit on A and an opened B give the reset both kinds of state to keep or to clear.
  model->select("b");
  model->startSelectedDraft();
  ASSERT_TRUE(await([&] { return !model->opening(); }));
  ASSERT_EQ(model->opened().size(), 1u);

  // This only asks for confirmation. Nothing is dropped until discardDrafts().
  model->requestReset();
  EXPECT_TRUE(model->confirmReset());
  model->keepReviewing();
  EXPECT_FALSE(model->confirmReset());
  EXPECT_TRUE(model->drafts());
  EXPECT_EQ(model->selectedID(), "b");
  EXPECT_EQ(model->edits().at("a"), "edited");
  EXPECT_EQ(model->opened().size(), 1u);

  model->requestReset();
  model->discardDrafts();
  EXPECT_FALSE(model->confirmReset());
  EXPECT_FALSE(model->drafts());
  EXPECT_EQ(model->selectedID(), "");
  EXPECT_TRUE(model->edits().empty());
  EXPECT_TRUE(model->opened().empty());
  // The context sources belong to the settings, not to the review, so discarding leaves them
  // alone.
  EXPECT_EQ(model->contextSources(), "register");
  ASSERT_TRUE(prepared(*model));
  EXPECT_TRUE(model->opened().empty());
  // The new answer uses the IDs "a" and "b" again, so an edit left over from the first review
  // would show here as "edited".
  EXPECT_EQ(model->currentPrompt(), "Ship the site");
}

TEST_F(AgentHandoffModelsTest, GeneralHandoff) {
  auto model = generalModel();
  // Pins the length of the default text: a wording of another length has to update this number.
  EXPECT_EQ(std::string(GeneralAgentHandoffModel::defaultTask).size(), 189u);
  EXPECT_EQ(model->taskText(), GeneralAgentHandoffModel::defaultTask);
  EXPECT_EQ(model->firstButtonTitle(), "Cancel");
  EXPECT_EQ(model->openTitle(), "Open in Codex");
  model->setTaskText(" \n  ");
  EXPECT_FALSE(model->openEnabled());
  // As in the project pane, the method refuses a blank task by itself.
  model->openHandoff();
  EXPECT_FALSE(model->isOpening());

  // A failure with Codex; choosing Claude Code clears it.
  model->setTaskText("  Draft the emails\n");
  // The helper configures only Claude Code, while a pane with no provider chosen uses Codex, so
  // this run ends in the "not found" error checked below.
  model->openHandoff();
  EXPECT_EQ(model->openTitle(), "Opening\u2026");
  EXPECT_FALSE(model->firstButtonEnabled());
  model->close();
  EXPECT_EQ(dismissals, 0) << "no closing while opening";
  ASSERT_TRUE(await([&] { return !model->isOpening(); }));
  EXPECT_EQ(model->errorMessage(), "Codex was not found. Install its CLI or choose the "
                                   "executable path, then sign in through that CLI.");
  launcher->settings.setProvider(AgentCLIProvider::claude);
  // The error spoke of the old provider, so it goes as soon as the setting changes, without
  // running the clock.
  EXPECT_EQ(model->errorMessage(), std::nullopt);
  EXPECT_EQ(model->openTitle(), "Open in Claude Code");

  busyTrail.clear();
  model->openHandoff();
  ASSERT_TRUE(await([&] { return !model->isOpening(); }));
  EXPECT_EQ(busyTrail, (std::vector<bool>{true, false}));
  ASSERT_TRUE(model->handoffDirectory());
  auto sent = handoffRequest(*model->handoffDirectory());
  EXPECT_EQ(sent["task"], "  Draft the emails\n") << "sent untrimmed";
  EXPECT_EQ(model->firstButtonTitle(), "Done");
  EXPECT_FALSE(model->editorEnabled());
  EXPECT_FALSE(model->openEnabled());
  // Changing the provider brings back a pane that failed, but not one that has opened.
  launcher->settings.setProvider(AgentCLIProvider::gemini);
  EXPECT_FALSE(model->openEnabled()) << "an opened pane never opens again";
  model->showHandoffFolder();
  EXPECT_EQ(launcher->revealed, std::vector<fs::path>{*model->handoffDirectory()});
  model->close();
  // Still one in total, because the close() tried during the first opening was ignored.
  EXPECT_EQ(dismissals, 1);

  // A note with no text at all: the button works and the launcher says why it refuses.
  launcher->settings.setProvider(AgentCLIProvider::claude);
  auto empty = generalModel("", "");
  EXPECT_EQ(empty->meetingText(), "");
  // A blank meeting disables the project pane's button, but here only the task counts, and the
  // default task is filled in.
  EXPECT_TRUE(empty->openEnabled());
  empty->openHandoff();
  ASSERT_TRUE(await([&] { return !empty->isOpening(); }));
  EXPECT_EQ(empty->errorMessage(), "This note has no text to send yet.");

  // A change of the current configuration clears the error too; another tool's does not.
  AgentCLIConfiguration other;
  other.model = "x";
  // Starts from the current map, so that only the "codex" entry differs and the "claude" entry
  // stays as it was.
  auto configurations = launcher->settings.configurations();
  configurations["codex"] = other;
  launcher->settings.setConfigurations(configurations);
  EXPECT_TRUE(empty->errorMessage()) << "Claude Code's configuration did not change";
  // Now the entry of the chosen provider differs, which is what clears the error.
  configurations["claude"] = other;
  launcher->settings.setConfigurations(configurations);
  EXPECT_EQ(empty->errorMessage(), std::nullopt);
}

// Needs no launcher, so it also runs in builds where the fixture above skips its tests.
TEST(AgentHandoffSheetModelTest, BusyTabsLockTheSwitchAndTheDismissal) {
  AgentHandoffModel sheet;
  EXPECT_TRUE(sheet.projects());
  sheet.selectTab(false);
  EXPECT_FALSE(sheet.projects());
  sheet.setGeneralBusy(true);
  EXPECT_FALSE(sheet.tabSwitchEnabled());
  EXPECT_FALSE(sheet.canDismiss());
  sheet.selectTab(true);
  EXPECT_FALSE(sheet.projects()) << "the user stays on the busy tab";
  sheet.setGeneralBusy(false);
  // The general tab is the one showing, so this proves that a busy tab in the background blocks
  // closing too.
  sheet.setProjectBusy(true);
  EXPECT_FALSE(sheet.canDismiss());
  sheet.setProjectBusy(false);
  EXPECT_TRUE(sheet.canDismiss());
  sheet.selectTab(true);
  EXPECT_TRUE(sheet.projects());
}

} // namespace
