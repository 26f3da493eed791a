#pragma once

#include "app/shell/AgentReadableNote.h"
#include "base/SettingsStore.h"

#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace orv {

// The notes bridge's account binding: which account it serves and the provider of that
// account's notes. The loopback listener for coding agents is built on top of this binding.
class AgentNotesConnection {
public:
  struct ProviderError {
    std::string domain;
    int code = 0;
    std::string description;
  };
  using ProviderResult = std::variant<std::vector<AgentReadableNote>, ProviderError>;
  // Asynchronous: the reply may come on any thread.
  using NotesProvider = std::function<void(std::function<void(ProviderResult)>)>;

  static constexpr const char* ownerKey = "agentNotes.owner";

  static AgentNotesConnection& shared();
  explicit AgentNotesConnection(SettingsStore& defaults);

  SettingsStore& defaults() { return defaults_; }
  void configure(std::optional<int64_t> ownerId, NotesProvider provider);
  void stop();

  bool isEnabled() const;
  std::optional<int64_t> ownerId() const;
  NotesProvider provider() const;
  std::string status() const;

private:
  void enable();

  SettingsStore& defaults_;
  mutable std::mutex mutex_;
  std::optional<int64_t> ownerId_;
  NotesProvider provider_;
  bool isEnabled_ = false;
  uint64_t generation_ = 0;
};

} // namespace orv
