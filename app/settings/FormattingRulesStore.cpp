/*
 * Keeps the rule list in memory and its file in step. A change edits a copy of the list and hands
 * it to publishAndSave, which swaps it in, saves and then notifies. When a save fails, the change
 * stays in memory and the next change writes the whole list again. A file that could not be
 * decoded blocks writing until it is out of the way.
 */
#include "app/settings/FormattingRulesStore.h"

#include "base/AtomicFile.h"
#include "base/Crypto.h"
#include "base/LocalFile.h"
#include "base/Log.h"

#include <algorithm>

namespace orv {

// The store is never deleted, so no destructor runs at exit while something may still use it.
FormattingRulesStore& FormattingRulesStore::shared() {
  static FormattingRulesStore* store = new FormattingRulesStore(FormattingRules::defaultFileURL());
  return *store;
}

FormattingRulesStore::FormattingRulesStore(std::filesystem::path fileURL)
    : fileURL_(std::move(fileURL)) {
  // Set first, so that a file without readable or decodable bytes still leaves a usable list.
  rules_ = FormattingRules::builtInRules();
  LocalFile::Limits limits;
  limits.maxBytes = 4u << 20;
  limits.maxTreeCost = 64u << 20;
  auto bytes = LocalFile::readOrSetAside(fileURL_, limits, "FormattingRules").bytes;
  if (!bytes)
    return;
  if (auto decoded = FormattingRules::decodedFile(*bytes))
    rules_ = FormattingRules::normalized(std::move(*decoded));
  else
    moveAsideBeforeSave_ = true;
}

std::vector<FormattingRules::Rule> FormattingRulesStore::customRules() const {
  std::vector<Rule> out;
  for (const auto& r : rules_)
    if (r.layer == Rule::Layer::custom)
      out.push_back(r);
  return out;
}

std::optional<FormattingRules::Rule> FormattingRulesStore::rule(const std::string& id) const {
  for (const auto& r : rules_)
    if (r.id == id)
      return r;
  return std::nullopt;
}

FormattingRules::Rule FormattingRulesStore::addCustomRule(const std::string& name) {
  Rule rule{Crypto::randomUUID(),
            Rule::Layer::custom,
            FormattingRules::cleanedName(name),
            "",
            FormattingRules::Style::standard,
            true,
            {}};
  // Appending keeps the layer order, since custom rules rank last.
  auto next = rules_;
  next.push_back(rule);
  publishAndSave(std::move(next));
  return rule;
}

void FormattingRulesStore::update(const Rule& rule) {
  auto next = rules_;
  auto it = std::find_if(next.begin(), next.end(), [&](const Rule& r) { return r.id == rule.id; });
  if (it == next.end())
    return;
  *it = rule;
  publishAndSave(std::move(next));
}

void FormattingRulesStore::remove(const Rule& rule) {
  if (rule.layer != Rule::Layer::custom)
    return;
  auto next = rules_;
  // Only custom rules go, even should a built-in rule share the id.
  std::erase_if(next,
                [&](const Rule& r) { return r.id == rule.id && r.layer == Rule::Layer::custom; });
  publishAndSave(std::move(next));
}

void FormattingRulesStore::addScope(Scope::Kind kind, const std::string& value, const Rule& rule) {
  // Only the id of the passed rule counts; the scopes come from the stored one, so a caller's
  // outdated copy cannot undo later edits. A scope already there causes no save and no
  // notification.
  auto stored = this->rule(rule.id);
  if (!stored)
    return;
  Scope scope{kind, value};
  if (std::find(stored->scopes.begin(), stored->scopes.end(), scope) != stored->scopes.end())
    return;
  stored->scopes.push_back(std::move(scope));
  update(*stored);
}

void FormattingRulesStore::removeScope(Scope::Kind kind, const std::string& value,
                                       const Rule& rule) {
  auto stored = this->rule(rule.id);
  if (!stored)
    return;
  // Unlike addScope, this saves and notifies even when no scope matched.
  std::erase(stored->scopes, Scope{kind, value});
  update(*stored);
}

void FormattingRulesStore::publishAndSave(std::vector<Rule> rules) {
  rules_ = std::move(rules);
  // Saving comes before the notification, so observers read the lastSaveError of this very change.
  save();
  changed.notify();
}

void FormattingRulesStore::save() {
  if (moveAsideBeforeSave_) {
    // The user's rules in an undecodable file are kept beside it, never overwritten.
    if (auto aside = moveAside(fileURL_)) {
      Log::line("FormattingRules",
                "set aside an unreadable rules file as " + aside->filename().string());
      moveAsideBeforeSave_ = false;
    } else if (!std::filesystem::exists(fileURL_)) {
      // The move failed but no file is there any more, so nothing can be lost by writing.
      moveAsideBeforeSave_ = false;
    }
  }
  std::error_code error;
  if (!moveAsideBeforeSave_ && FormattingRules::write(rules_, fileURL_, error)) {
    lastSaveError_.reset();
    return;
  }
  // The flag is still set here only when the move failed; the next save then tries the move again.
  const std::string description =
      moveAsideBeforeSave_ ? "the unreadable rules file could not be set aside" : error.message();
  lastSaveError_ = description;
  Log::line("FormattingRules", "could not save rules: " + description);
}

} // namespace orv
