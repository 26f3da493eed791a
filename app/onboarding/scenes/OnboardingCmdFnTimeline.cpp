/*
 * Loops a two-application demo by editing one State and reporting each real difference to
 * onChange_. start opens the first cycle; beginCycle resets the state and gives cycleSteps to
 * runSteps, whose `done` callback switches the application and begins the next cycle. Edits go
 * through change, which passes on the states before and after with the curve to animate by, if
 * there is one. The steps capture a plain `this`, so stop and the destructor cancel token_ to keep
 * later steps from running.
 */
#include "app/onboarding/scenes/OnboardingCmdFnTimeline.h"

#include "app/onboarding/mockups/WordEnds.h"

#include <algorithm>

namespace orv {

const std::array<OnboardingCmdFnTimeline::Row, 2>& OnboardingCmdFnTimeline::rows() {
  static const std::array<Row, 2> table{{
      {OnbAppIconKind::whatsapp, AppScreenKind::whatsapp, "WhatsApp", "Casual",
       "Running about 10 late sorry mate. Site call's moved to 3. Can you grab the keys on your "
       "way?"},
      {OnbAppIconKind::gmail, AppScreenKind::gmail, "Google Chrome", "Email",
       "Hi Sam,\n\nThe site call has been moved to 3pm today. Could you please send through the "
       "revised quote by Friday?\n\nKind regards,\n{me}"},
  }};
  return table;
}

const OnboardingCmdFnTimeline::Row& OnboardingCmdFnTimeline::row(int appIndex) {
  // Adding 2 brings a negative remainder back into range: -1 % 2 is -1, which becomes 1, the Gmail
  // row.
  return rows()[std::size_t(((appIndex % 2) + 2) % 2)];
}

std::string OnboardingCmdFnTimeline::message(int appIndex, const std::string& userName) {
  std::string text = row(appIndex).message;
  static const std::string placeholder = "{me}";
  // The search goes on behind the inserted name, so a name that itself contains "{me}" isn't
  // expanded again and the loop ends.
  for (std::size_t at = text.find(placeholder); at != std::string::npos;
       at = text.find(placeholder, at + userName.size()))
    text.replace(at, placeholder.size(), userName);
  return text;
}

int OnboardingCmdFnTimeline::wordCount(const std::string& message) {
  return int(wordEndIndices(message).ends.size());
}

long long OnboardingCmdFnTimeline::wordInterval(int words) {
  const long long gaps = words - 1;
  if (gaps > 2750)
    return 0;
  // Twelve words have 11 gaps of 250 ms. The max keeps one word, or none, from dividing by zero or
  // a negative count.
  return 2750 / std::max(gaps, 1LL);
}

OnboardingCmdFnTimeline::OnboardingCmdFnTimeline(std::string userName, Executor& main,
                                                 std::function<bool()> reduceMotion,
                                                 OnChange onChange)
    : userName_(std::move(userName)), main_(main), reduceMotion_(std::move(reduceMotion)),
      onChange_(std::move(onChange)) {}

OnboardingCmdFnTimeline::~OnboardingCmdFnTimeline() {
  token_.cancel();
}

void OnboardingCmdFnTimeline::change(std::optional<TimingCurve> curve,
                                     const std::function<void(State&)>& edit) {
  const State before = state_;
  edit(state_);
  if (onChange_ && !(before == state_))
    onChange_(before, state_, curve);
}

void OnboardingCmdFnTimeline::start() {
  if (running_)
    return;
  // stop leaves the old token cancelled for good, so a restart needs a new one.
  token_ = CancellationToken();
  running_ = true;
  still_ = reduceMotion_ && reduceMotion_();
  if (still_) {
    change(std::nullopt, [](State& s) {
      s = State();
      // The WhatsApp message has no "{me}", so the empty name doesn't alter the count.
      s.wordCount = wordCount(message(0, ""));
    });
    return;
  }
  // beginCycle carries appIndex over its reset, so a restart has to return to WhatsApp here.
  change(std::nullopt, [](State& s) { s.appIndex = 0; });
  counter_ = 1;
  beginCycle();
}

void OnboardingCmdFnTimeline::stop() {
  token_.cancel();
  running_ = false;
}

void OnboardingCmdFnTimeline::beginCycle() {
  // The change reported just before may have led onChange_ to call stop.
  if (token_.isCancelled())
    return;
  change(std::nullopt, [](State& s) {
    const int app = s.appIndex;
    s = State();
    s.appIndex = app;
  });
  const int words = wordCount(currentMessage());
  runSteps(cycleSteps(words), main_, token_, [this] {
    if (token_.isCancelled())
      return;
    // counter_ is the number of the coming cycle: 1 picks Gmail, 2 WhatsApp again.
    change(std::nullopt, [this](State& s) { s.appIndex = counter_ % 2; });
    ++counter_;
    beginCycle();
  });
}

std::vector<OnbStep> OnboardingCmdFnTimeline::cycleSteps(int words) {
  const auto easeOut = [](double d) { return std::optional(TimingCurve::easeOut(d)); };
  auto at = [this](long long ms, std::optional<TimingCurve> curve,
                   std::function<void(State&)> edit) {
    return OnbStep{ms, [this, curve, edit = std::move(edit)] { change(curve, edit); }};
  };
  // The order of this list is free, as runSteps sorts by time. The empty step at cycleMs holds
  // `done` back until 8800 ms, which leaves the sent message in view for 2.5 s.
  std::vector<OnbStep> steps = {
      at(500, easeOut(0.1), [](State& s) { s.cmdDown = true; }),
      at(750, easeOut(0.1), [](State& s) { s.fnDown = true; }),
      at(950, spring(),
         [](State& s) {
           s.pillOn = true;
           s.listening = true;
         }),
      at(1250, easeOut(0.25), [](State& s) { s.badgeOn = true; }),
      {4300,
       [this] {
         // Two changes, because each carries a single curve and the keys ease faster than the
         // pill.
         change(TimingCurve::easeOut(0.1), [](State& s) {
           s.cmdDown = false;
           s.fnDown = false;
         });
         change(TimingCurve::easeOut(0.25), [](State& s) {
           s.phase = OnbPillPhase::processing;
           s.listening = false;
         });
       }},
      at(5100, easeOut(0.25), [](State& s) { s.phase = OnbPillPhase::done; }),
      at(6000, TimingCurve::easeIn(0.25),
         [](State& s) {
           s.pillOn = false;
           s.badgeOn = false;
         }),
      at(6300, std::nullopt, [](State& s) { s.sent = true; }),
      {cycleMs, [] {}},
  };
  // The last word lands at 1350 + 2750 = 4100 ms at the latest, before the keys come up at 4300.
  const long long interval = wordInterval(words);
  for (int i = 0; i < words; ++i)
    steps.push_back(
        at(firstWordMs + i * interval, std::nullopt, [i](State& s) { s.wordCount = i + 1; }));
  // Counted from the pill's opening at 950 ms: 1950, 2950 and 3950. A fourth second would fall
  // after recording has ended.
  for (int second = 1; second <= 3; ++second)
    steps.push_back(
        at(950 + 1000 * second, std::nullopt, [second](State& s) { s.seconds = second; }));
  return steps;
}

} // namespace orv
