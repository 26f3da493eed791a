#pragma once

#include <optional>
#include <string>
#include <vector>

// The coding-dictation text functions and their fixed tables.
namespace orv::CodingPrompt {

// Absent: no coding treatment. false: a coding tool. true: an AI chat or developer site (only
// the safe spoken-code rules).
std::optional<bool> classifyDestination(const std::optional<std::string>& key);

// The identifier equals an entry, or begins with an entry followed by ".".
bool matchesBundleFamily(const std::vector<std::string>& families, const std::string& identifier);

const std::vector<std::string>& terminalBundleIdentifiers();
const std::vector<std::string>& editorBundleIdentifiers();
const std::vector<std::string>& chatBundleIdentifiers();
const std::string& codingWebHost();
const std::vector<std::string>& chatAndDeveloperWebHosts();

// The 134 built-in coding terms in their written form.
const std::vector<std::string>& builtInTerms();

} // namespace orv::CodingPrompt
