#pragma once

#include "app/styles/text/PersonStyleHabits.h"
#include "base/IcuRegex.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

// How a dictated message starts: fillers, a greeting, the addressee's name, a how-are-you. The
// person style writer takes them off the dictation (and learns the addressee from them); the
// clean-up takes the same kind of opener off the model's first line.
namespace orv::OnDeviceStyler {

const IcuRegex& fillerPattern();
const IcuRegex& spokenCloserPattern();
const IcuRegex& smallTalkPattern();
const IcuRegex& smallTalkStartPattern();
// Words that follow a greeting without being a name ("Hi everyone", "Morning team").
const std::vector<std::string>& addresseeStopWords();
// Words after a greeting that address someone without naming them ("Hey mate").
const std::vector<std::string>& addressWords();

// The first character upper-cased when it is a lower-case one.
std::string capitaliseFirst(std::string_view text);
// The name after the greeting of a dictation ("Hey Sam, can you..." gives "Sam").
std::optional<std::string> personAddressee(std::string_view text);
// The dictation without fillers, greeting, addressee, small talk and spoken sign-off.
std::string personBody(std::string_view text, std::string_view addressee,
                       const PersonStyleHabits& habits);
std::string stripGreetingOpener(std::string_view text, std::string_view addressee);
std::string stripLeadingName(std::string_view text, std::string_view name);
std::string stripSmallTalk(std::string_view text);

} // namespace orv::OnDeviceStyler
