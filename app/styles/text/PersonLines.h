#pragma once

#include "app/styles/text/PersonStyleHabits.h"
#include "base/Clock.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

// Line steps of a person-style rewrite: lines where the model talks about its answer, greeting
// lines, one thought per sentence and one sentence per line, question marks, and the person's
// greeting for the time of day.
namespace orv::OnDeviceStyler {

const std::vector<std::string>& preambleWords();
const std::vector<std::string>& preambleOpenings();
const std::vector<std::string>& leadWords();
const std::vector<std::string>& questionStarters();
const std::vector<std::string>& whWords();
const std::vector<std::string>& whFollowers();
const std::vector<std::string>& subjects();
const IcuRegex& newThoughtPattern();

// A line in which the model introduces its answer ("Here's your message in Sam's style:").
bool isPreambleLine(std::string_view line);
// Lower case, letters and numbers only ("Hi, Sam!" gives "hisam").
std::string lineKey(std::string_view text);
// A greeting alone, or with at most three words after it that end it or name the addressee.
bool isGreetingLine(std::string_view line, std::string_view addressee);
// ", can you ..." after a clause of four or more words becomes a sentence of its own.
std::string splitThoughts(std::string_view text);
std::string sentencePerLine(std::string_view text, const PersonStyleHabits& habits);
std::string sentenceLines(std::string_view line, std::string_view separator);
std::string fixQuestionMarks(std::string_view text);
std::string questionMarkLine(std::string_view line);
// "Good morning Sam!", "Hey Sam," or the like for the moment, in the current time zone.
std::string timeOfDayGreeting(const PersonStyleHabits& habits,
                              const std::optional<std::string>& addressee, WallTime moment);

} // namespace orv::OnDeviceStyler
