/*
 * Prints a diagnostic report as a chain of steps and closes it with a table of sample sites.
 * Control goes from the delay to the trust lines, the helper's trust answer, the front
 * application, the helper's host answer and the style lines. With no front application it jumps
 * straight to the table. The run object is kept alive by the callbacks, each holding a shared
 * pointer to it. Both ways end in finish(), which hands over the exit status.
 */
#include "app/state/TabProbe.h"

#include "app/dictation/destination/AppStyleGuide.h"
#include "app/dictation/destination/DestinationKey.h"
#include "app/dictation/destination/FaviconCache.h"
#include "app/dictation/destination/SourceContextStyle.h"
#include "app/dictation/destination/WebHosts.h"
#include "app/meetings/detection/GoogleMeetDetectionClient.h"
#include "base/Executor.h"
#include "base/UnicodeText.h"
#include "platform/accessibility/FocusedBrowserHost.h"
#include "platform/workspace/Workspace.h"

#include <memory>

namespace orv {
namespace {

constexpr const char* probeBrowser = "com.google.Chrome";

std::string orNil(const std::optional<std::string>& text) {
  return text ? *text : "nil";
}

std::string boolText(bool value) {
  return value ? "true" : "false";
}

// Width is counted in bytes; text already that long is returned whole, so a long host pushes its
// row's later columns to the right.
std::string padded(std::string text, size_t width) {
  if (text.size() < width)
    text.append(width - text.size(), ' ');
  return text;
}

std::string pocketText(std::optional<PocketType> pocket) {
  return pocket ? std::string(rawValue(*pocket)) : "nil";
}

// The probe's run: each step prints and hands on to the next, on the main executor.
struct TabProbeRun : std::enable_shared_from_this<TabProbeRun> {
  TabProbeRun(TabProbe::Environment e, std::function<void(int)> d)
      : env(std::move(e)), done(std::move(d)) {}
  // Mostly references: what they name must outlive the run, which goes on after runTabProbe() has
  // returned.
  TabProbe::Environment env;
  std::function<void(int)> done;
  // Set by reportFront() and read again by reportHost(), which is reached just when it holds a
  // value.
  std::optional<Workspace::Application> front;

  // shared_from_this() needs the object to be owned by a shared_ptr already, so a run is made with
  // make_shared and never on the stack.
  void start() {
    env.main.postAfter(seconds(3), [self = shared_from_this()] { self->reportTrust(); });
  }

  void reportTrust() {
    env.out << "app sees AXIsProcessTrusted: " << boolText(env.accessibility.isTrusted())
            << "  (meaningless in a sandboxed app)" << std::endl;
    // The chain goes on from inside the answer: if the helper never replies, the report stops here
    // and done is not called.
    env.detector.readUntracked([self = shared_from_this()](bool trusted) {
      self->env.out << "HELPER is trusted: " << boolText(trusted)
                    << "  <- this is the one that matters" << std::endl;
      self->reportFront();
    });
  }

  void reportFront() {
    front = env.workspace.frontmostApplication();
    const auto name = front ? front->localizedName : std::nullopt;
    const auto bundle = front ? front->bundleIdentifier : std::nullopt;
    env.out << "frontmost: " << orNil(name) << " [" << orNil(bundle) << "]" << std::endl;
    env.out << "recognised as a browser: "
            << boolText(isBrowserBundleIdentifier(bundle.value_or(""))) << std::endl;
    // Without a front application there is no process to ask about, but the sample table is still
    // printed.
    if (!front)
      return finish();
    const int pid = front->processIdentifier;
    env.out << "read from inside the app: "
            << orNil(focusedBrowserURL(pid, env.accessibility, env.clock)) << std::endl;
    // Taken right before the request, so the time printed with the answer covers the whole trip
    // through the helper.
    const TimePoint asked = env.clock.now();
    env.detector.browserHost(
        pid, [self = shared_from_this(), asked](auto host) { self->reportHost(host, asked); });
  }

  void reportHost(const std::optional<std::string>& host, TimePoint asked) {
    // The cast drops the fraction: 0.0425 s is printed as 42ms.
    const long long ms = static_cast<long long>(toSeconds(env.clock.now() - asked) * 1000);
    env.out << "read through the helper: " << orNil(host) << "  (" << ms << "ms)" << std::endl;
    const auto normalized = normalizedWebHost(host);
    env.out << "normalised host: " << orNil(normalized) << std::endl;
    // An injected check takes the place of the shared favicon cache, so the report can be run
    // without touching that cache.
    const bool found = env.hasSiteIcon ? env.hasSiteIcon(normalized)
                                       : !FaviconCache::shared().icon(normalized).isNull();
    env.out << "site icon: " << (found ? "found" : "NOT FOUND") << std::endl;
    // The context takes the normalised host, so the pocket, style key and instructions below rest
    // on the same value as the icon line.
    const NoteSourceContext context{front->localizedName.value_or(""), front->bundleIdentifier,
                                    normalized};
    const auto pocket = suggestedPocket(context, env.settings);
    env.out << "pocket sent: " << pocketText(pocket) << std::endl;
    env.out << "style key: " << destinationKey(context.bundleIdentifier, context.host) << std::endl;
    const std::string instructions =
        AppStyleGuide::enhanceInstructions(pocket, context, env.settings);
    env.out << "writing_style sent:" << std::endl
            << "   " << (instructions.empty() ? "nil" : instructions) << std::endl;
    finish();
  }

  // Common end of both paths. done comes last, after the table is written, since the caller may
  // end the process on it.
  void finish() {
    env.out << std::endl
            << "host                     pocket    guide" << std::endl
            << std::string(50, '-') << std::endl;
    for (const auto& host : TabProbe::sampleHosts())
      env.out << TabProbe::siteRow(host, env.settings) << std::endl;
    done(0);
  }
};

} // namespace

const std::vector<std::string>& TabProbe::sampleHosts() {
  namespace H = WebHosts;
  // Built on the first call and kept until the program ends, so the returned reference stays
  // valid.
  static const std::vector<std::string> hosts{H::gmail,       H::outlookLive, H::slack,
                                              H::whatsAppWeb, H::notion,      H::gitHub,
                                              H::linkedIn,    H::chatGPT,     H::youTube};
  return hosts;
}

std::string TabProbe::siteRow(const std::string& host, const SettingsStore& settings) {
  const NoteSourceContext context{"Google Chrome", std::string(probeBrowser), host};
  const auto pocket = suggestedPocket(context, settings);
  std::string key = probeBrowser;
  // The host is the guide's key when it normalises; an empty or unusable host falls back to the
  // browser's own identifier.
  if (isBrowserBundleIdentifier(probeBrowser) && !host.empty())
    key = normalizedWebHost(host).value_or(probeBrowser);
  const std::string guide = AppStyleGuide::guideText(key, settings);
  // The guide is cut by graphemes, not bytes, so an accented letter or emoji at the limit is not
  // split.
  return padded(host, 25) + padded(pocketText(pocket), 10) +
         (guide.empty() ? "NO GUIDE" : UnicodeText::graphemePrefix(guide, 40));
}

void TabProbe::runTabProbe(Environment environment, std::function<void(int)> done) {
  // The local shared pointer is gone when this returns; the callback posted by start() is then
  // what keeps the run alive.
  std::make_shared<TabProbeRun>(std::move(environment), std::move(done))->start();
}

} // namespace orv
