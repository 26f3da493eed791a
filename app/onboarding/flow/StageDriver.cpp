/*
 * Maps the time since a stage's start to its progress, seam fade and elapsed seconds. frame() asks
 * isStill() first and otherwise passes the stored timings to frameAt(), which keeps no state. The
 * launch arguments are shared by the whole process.
 */
#include "app/onboarding/flow/StageDriver.h"

#include "platform/screens/ReduceMotion.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>
#include <mutex>
#include <optional>

namespace orv {
namespace {

// Guards stageArguments, where nullopt means not read yet; an empty list that was set counts as
// read.
std::mutex stageArgumentsMutex;
std::optional<std::vector<std::string>> stageArguments;

std::vector<std::string> processArguments() {
  // Linux lists the arguments here with a NUL after each. If the file can't be opened the list is
  // empty, so the launch doesn't count as a snapshot.
  std::ifstream in("/proc/self/cmdline", std::ios::binary);
  const std::string all((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::vector<std::string> args;
  size_t from = 0;
  while (from < all.size()) {
    const size_t end = all.find('\0', from);
    args.push_back(all.substr(from, end == std::string::npos ? std::string::npos : end - from));
    if (end == std::string::npos)
      break;
    from = end + 1;
  }
  return args;
}

bool launchedForSnapshot() {
  std::lock_guard lock(stageArgumentsMutex);
  if (!stageArguments)
    stageArguments = processArguments();
  return std::find(stageArguments->begin(), stageArguments->end(), "--ui-snapshot") !=
         stageArguments->end();
}

} // namespace

StageDriver::StageDriver(double duration, double dwell, TimePoint start, double seamFade)
    : duration_(duration), dwell_(dwell), seamFade_(seamFade), start_(start) {}

StageFrame StageDriver::frameAt(double duration, double dwell, double seamFade, double e) {
  const double cycle = duration + dwell;
  // Catches a zero, negative or NaN cycle before fmod() divides by it, and shows the final frame
  // instead.
  if (!(cycle > 0) || !std::isfinite(e))
    return {1, 1, std::isfinite(e) ? e : 0};
  // With a cycle of 14 s, 15 s gives 1, and -1 s gives -1, which the next step lifts to 13.
  double h = std::fmod(e, cycle);
  if (h < 0) // a clock set back: the remainder takes the dividend's sign
    h += cycle;
  double fade = 1;
  // Since h is at least 0, seamFade is positive in either branch that divides by it. At 0.45 the
  // fade is 0.5 when h is 0.225.
  if (seamFade > h)
    fade = h / seamFade;
  else if (h > cycle - seamFade)
    fade = (cycle - h) / seamFade;
  // Past the duration the quotient is capped at 1, which makes the dwell; a zero duration goes
  // straight there.
  const double p = duration > 0 ? std::min(h / duration, 1.0) : 1.0;
  return {p, std::clamp(fade, 0.0, 1.0), e};
}

StageFrame StageDriver::frame(TimePoint now) const {
  if (isStill())
    return {1, 1, 0};
  return frameAt(duration_, dwell_, seamFade_, toSeconds(now - start_));
}

bool StageDriver::isStill() {
  return ReduceMotion::isOn() || launchedForSnapshot();
}

void StageDriver::setLaunchArguments(std::vector<std::string> arguments) {
  std::lock_guard lock(stageArgumentsMutex);
  stageArguments = std::move(arguments);
}

} // namespace orv
