// Reads the Meet roster as the application reads it (AT-SPI's D-Bus interfaces, the X11
// workspace, the real clock) and prints one JSON line per read:
//   {"others": [...], "you": text or null, "confident": [...], "ms": the read's time,
//    "longestCallMs": the longest single request to another application}
//   orv_meet_roster_reader [STALL_PID]
// The first read is repeated (up to 10 s) until it finds a roster, since a new application's
// tree reaches the accessibility bus a moment after its window shows. With STALL_PID, that
// process is then stopped (SIGSTOP), read a second time, and continued.
#include "app/meetings/actions/MeetParticipantsReader.h"
#include "platform/accessibility/DbusAccessibility.h"
#include "platform/workspace/X11Workspace.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <iostream>
#include <string>
#include <thread>

namespace {

using orv::AccessibilityElement;
using orv::AccessibilityElementRef;
using Steady = std::chrono::steady_clock;

// Forwards every call to the layer and keeps the longest one.
class TimedAccessibility final : public orv::Accessibility {
public:
  explicit TimedAccessibility(orv::Accessibility& inner) : inner_(inner) {}
  double longestMs = 0;

  template <class F> auto timed(F f) {
    const auto start = Steady::now();
    auto result = f();
    longestMs = std::max(longestMs,
                         std::chrono::duration<double, std::milli>(Steady::now() - start).count());
    return result;
  }

  bool isTrusted() override { return inner_.isTrusted(); }
  void requestTrust() override { inner_.requestTrust(); }
  AccessibilityElementRef focusedElement() override { return inner_.focusedElement(); }
  bool isTextEditable(const AccessibilityElement& e) override { return inner_.isTextEditable(e); }
  std::optional<std::string> text(const AccessibilityElement& e) override { return inner_.text(e); }
  bool deleteText(const AccessibilityElement& e, int s, int t) override {
    return inner_.deleteText(e, s, t);
  }
  bool insertText(const AccessibilityElement& e, int p, const std::string& t) override {
    return inner_.insertText(e, p, t);
  }
  bool setCaretOffset(const AccessibilityElement& e, int o) override {
    return inner_.setCaretOffset(e, o);
  }
  AccessibilityElementRef focusedWindow(int pid) override { return inner_.focusedWindow(pid); }
  orv::AccessibilityRole role(const AccessibilityElement& e) override {
    return timed([&] { return inner_.role(e); });
  }
  std::vector<AccessibilityElementRef> children(const AccessibilityElement& e,
                                                size_t limit) override {
    return timed([&] { return inner_.children(e, limit); });
  }
  std::optional<std::string> name(const AccessibilityElement& e) override {
    return timed([&] { return inner_.name(e); });
  }
  std::optional<std::string> documentAttribute(const AccessibilityElement& e,
                                               const std::string& a) override {
    return timed([&] { return inner_.documentAttribute(e, a); });
  }
  std::vector<AccessibilityElementRef> applicationWindows(int pid) override {
    return timed([&] { return inner_.applicationWindows(pid); });
  }
  std::optional<std::string> description(const AccessibilityElement& e) override {
    return timed([&] { return inner_.description(e); });
  }
  AccessibilityElementRef focusedUIElement() override { return inner_.focusedUIElement(); }
  std::optional<int> processIdentifier(const AccessibilityElement& e) override {
    return inner_.processIdentifier(e);
  }
  std::optional<std::int64_t> characterCount(const AccessibilityElement& e) override {
    return inner_.characterCount(e);
  }
  std::optional<std::string> textRange(const AccessibilityElement& e, std::int64_t s,
                                       std::int64_t t) override {
    return inner_.textRange(e, s, t);
  }
  std::optional<Selection> selection(const AccessibilityElement& e) override {
    return inner_.selection(e);
  }
  bool withRequestTimeout(std::chrono::milliseconds timeout,
                          const std::function<void()>& reads) override {
    return inner_.withRequestTimeout(timeout, reads);
  }

private:
  orv::Accessibility& inner_;
};

nlohmann::json readOnce(orv::Accessibility& layer, orv::Workspace& workspace) {
  TimedAccessibility timed(layer);
  const auto start = Steady::now();
  auto roster = orv::MeetParticipantsReader::read({timed, workspace, orv::Clock::system()});
  const double ms = std::chrono::duration<double, std::milli>(Steady::now() - start).count();
  return {{"others", roster.others},
          {"you", roster.you ? nlohmann::json(*roster.you) : nlohmann::json()},
          {"confident", roster.confident},
          {"ms", ms},
          {"longestCallMs", timed.longestMs}};
}

} // namespace

int main(int argc, char** argv) {
  auto workspace = orv::X11Workspace::connect();
  if (!workspace) {
    std::cerr << "no display\n";
    return 1;
  }
  orv::DbusAccessibility layer({});
  nlohmann::json first;
  const auto giveUp = Steady::now() + std::chrono::seconds(10);
  do {
    first = readOnce(layer, *workspace);
    if (!first["others"].empty())
      break;
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  } while (Steady::now() < giveUp);
  if (first["others"].empty()) { // what the reader saw, for the test's failure message
    std::cerr << "trusted=" << layer.isTrusted() << " browsers=";
    for (int pid : orv::MeetParticipantsReader::browserProcessIDs(*workspace))
      std::cerr << pid << "(" << layer.applicationWindows(pid).size() << " windows) ";
    std::cerr << std::endl;
  }
  std::cout << first.dump() << std::endl;
  if (argc < 2)
    return 0;
  const pid_t stalled = pid_t(std::stol(argv[1]));
  ::kill(stalled, SIGSTOP);
  const nlohmann::json second = readOnce(layer, *workspace);
  ::kill(stalled, SIGCONT);
  std::cout << second.dump() << std::endl;
  return 0;
}
