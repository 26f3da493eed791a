#pragma once

#include "app/shell/KeyChordRequest.h"

#include <QObject>

#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class QSocketNotifier;
class QTimer;

namespace orv {

// One application per login session and display. The first process holds a lock (flock) for
// its whole life and listens on a socket in the session's runtime folder; a later start finds it
// there, asks it to show its window and ends. Only processes of the same user are listened to.
// The compositor's key bindings (`orvindle --key ...`) hand their presses and releases over the
// same socket. A peer says one short line at connect ("show", a key line); one that
// says nothing is let go after `silentPeerMs`, and at most `maxWaitingPeers` wait at once.
class SingleInstanceGate final : public QObject {
  Q_OBJECT
public:
  enum class Claim {
    claimed,   // this process is the application: it listens for later starts
    handedOff, // a running instance was asked to show its window (or runs and did not answer)
    alone,     // the socket could not be made: this process runs without the gate
  };

  explicit SingleInstanceGate(std::filesystem::path socketPath, QObject* parent = nullptr);
  ~SingleInstanceGate() override;

  Claim claim();
  // Runs on the main thread when a later start asks for the window.
  std::function<void()> onShowRequested;
  // Runs on the main thread for each key line; its answer goes back to the command. None: the
  // hot keys are not running ("off").
  std::function<std::string_view(const KeyChordRequest&)> onKeyChord;

  // `$XDG_RUNTIME_DIR/orvindle-instance-<display>`.
  static std::filesystem::path defaultSocketPath();
  // For the program entry: true when a running instance was asked to show its window and this
  // process should end. Diagnostic launches ("--trace-log", "--tab-probe", "--ui-snapshot") run
  // beside a running instance and never take its place.
  static bool handOffToRunningInstance(const std::vector<std::string>& arguments);
  // The gate this process claimed through `handOffToRunningInstance`, or none.
  static SingleInstanceGate* processGate();

  // How long a later start waits for the running instance's answer, in milliseconds.
  static constexpr int answerWaitMs = 3000;
  // A real peer writes its line as it connects; one silent this long is let go.
  static constexpr int silentPeerMs = 1500;
  // A peer this young is never displaced to make room: it may not have written yet.
  static constexpr int peerGraceMs = 250;
  static constexpr size_t maxWaitingPeers = 64;
  // The longest line of the protocol, newline included.
  static constexpr size_t maxLineBytes = 64;

  size_t waitingPeers() const { return peers_.size(); }

private:
  struct Peer;
  enum class Asked { answered, nobody, silent };

  Asked askRunningInstance(int waitMs);
  bool listen();
  void acceptPending();
  bool makeRoom(bool evenYoung);
  void readFrom(int fd);
  void drop(int fd);
  void dropSilentPeers();
  // The answer to one line of a peer, or nothing for a line that is not part of the protocol.
  std::optional<std::string> answer(const std::string& line);

  std::filesystem::path socketPath_;
  int lockFd_ = -1;
  int listenFd_ = -1;
  std::unique_ptr<QSocketNotifier> listening_;
  std::unique_ptr<QTimer> silenceTimer_;
  std::unique_ptr<QTimer> resumeTimer_;
  std::vector<std::unique_ptr<Peer>> peers_;
  bool outOfDescriptors_ = false;
};

} // namespace orv
