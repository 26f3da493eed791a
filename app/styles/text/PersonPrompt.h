#pragma once

#include "app/styles/PersonStyle.h"
#include "app/styles/text/PersonStyleHabits.h"
#include "base/Clock.h"

#include <string>
#include <string_view>
#include <vector>

// What a person-style rewrite hands the on-device model: the person's samples chosen as
// examples, the instructions with Said/Typed pairs and the habit rules, and the prompt around the
// dictation. Everything is deterministic, so the take controller can build the same instructions
// when a take starts.
namespace orv::OnDeviceStyler {

// The budgets, in estimated tokens, of the chosen samples and of the example pairs.
inline constexpr long personExampleBudget = 1500;
inline constexpr size_t personExampleLimit = 12;

// The model's token estimate of a text: its UTF-8 bytes divided by 3, rounded up.
long personTokenEstimate(std::string_view text);

// A name as one line of at most 40 characters.
std::string personStyleLabel(std::string_view name);
// How well a sample shows the person's habits; higher is better.
int personSampleScore(std::string_view text, const PersonStyleHabits& habits);
// The best samples that fit the budget, at most 12, in the style's stored order.
std::vector<std::string> personExamples(const PersonStyle& style);
// The same with the style's habits already learnt (`PersonStyleHabits::init` of the style), which
// spares learning them twice.
std::vector<std::string> personExamples(const PersonStyle& style, const PersonStyleHabits& habits);
// The pairs that fit the budget, in their order; the first is always kept.
std::vector<PersonStyleHabits::ExamplePair>
budgetExamplePairs(const std::vector<PersonStyleHabits::ExamplePair>& pairs);
// The system instructions of a rewrite. `moment` is the take's; the instructions never depend on
// it, so a take's start and its end build the same text.
std::string personInstructions(const PersonStyle& style, const PersonStyleHabits& habits,
                               const std::vector<std::string>& examples,
                               std::string_view speakerName, WallTime moment = {});
// The user message: the dictated body in dictation tags, for the style named `label`.
std::string personPrompt(std::string_view body, std::string_view label);

} // namespace orv::OnDeviceStyler
