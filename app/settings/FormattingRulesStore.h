#pragma once

#include "app/settings/FormattingRules.h"
#include "base/Signal.h"

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace orv {

// The formatting rules in memory and in their file. The file is read once, at creation; every
// change replaces the list in one step, tells `changed` and rewrites the whole file at once.
// An undecodable file is moved aside before the first save replaces it. Main thread only.
class FormattingRulesStore {
public:
  using Rule = FormattingRules::Rule;
  using Scope = FormattingRules::Scope;

  // The store on the default file, created on first use.
  static FormattingRulesStore& shared();
  explicit FormattingRulesStore(std::filesystem::path fileURL);
  FormattingRulesStore(const FormattingRulesStore&) = delete;
  FormattingRulesStore& operator=(const FormattingRulesStore&) = delete;

  const std::vector<Rule>& rules() const { return rules_; }
  const std::filesystem::path& fileURL() const { return fileURL_; }
  // The last failed save's description; none after a successful save.
  const std::optional<std::string>& lastSaveError() const { return lastSaveError_; }
  // Told after every change of `rules` (and of `lastSaveError`, which follows it).
  Signal<> changed;

  std::vector<Rule> customRules() const;
  std::optional<Rule> rule(const std::string& id) const;

  Rule addCustomRule(const std::string& name);
  // Replaces the first rule with the same id; nothing (no save) when there is none.
  void update(const Rule& rule);
  // Removes every custom rule with that id; built-in layers are never removed.
  void remove(const Rule& rule);
  void addScope(Scope::Kind kind, const std::string& value, const Rule& rule);
  void removeScope(Scope::Kind kind, const std::string& value, const Rule& rule);

private:
  void publishAndSave(std::vector<Rule> rules);
  void save();

  std::filesystem::path fileURL_;
  std::vector<Rule> rules_;
  std::optional<std::string> lastSaveError_;
  bool moveAsideBeforeSave_ = false; // the file read could not be decoded
};

} // namespace orv
