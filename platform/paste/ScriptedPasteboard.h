#pragma once

#include "platform/paste/Pasteboard.h"

#include <vector>

namespace orv {

// A pasteboard in memory that also keeps every text put on it, in order.
class ScriptedPasteboard final : public Pasteboard {
public:
  void setString(const std::string& text) override {
    current = text;
    writes.push_back(text);
  }
  std::optional<std::string> string() const override { return current; }
  bool isAvailable() override { return available; }
  bool setPrimary(const std::string& text) override {
    if (hasPrimary)
      primary = text;
    return hasPrimary;
  }
  // With holdOffer, whenOffered waits until offer() (a desktop still copying the clipboard).
  void whenOffered(std::function<void()> then) override {
    if (!holdOffer)
      return then();
    waiting.push_back(std::move(then));
  }
  void offer() {
    auto ready = std::move(waiting);
    waiting.clear();
    for (auto& then : ready)
      then();
  }
  // With holdRead, whenRead waits until read() (an application reading what the paste keys
  // asked for).
  void whenRead(std::function<void()> then) override {
    if (!holdRead)
      return then();
    readers.push_back(std::move(then));
  }
  void read() {
    auto served = std::move(readers);
    readers.clear();
    for (auto& then : served)
      then();
  }
  bool holdOffer = false;
  bool holdRead = false;
  std::vector<std::function<void()>> readers;
  std::vector<std::function<void()>> waiting;
  bool available = true;
  bool hasPrimary = true;
  std::optional<std::string> primary;
  std::optional<std::string> current;
  std::vector<std::string> writes;
};

} // namespace orv
