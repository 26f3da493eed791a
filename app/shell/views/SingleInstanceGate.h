#pragma once

#include "app/shell/KeyChordRequest.h"

#include <QObject>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class QLocalServer;
class QLocalSocket;

namespace orv {

// One application per login session and display. The first process listens on a socket in the
// session's runtime folder; a later start finds it there, asks it to show its window and ends. The
// compositor's key bindings (`orvindle --key ...`) hand their presses and releases over the same
// socket. Only processes of the same user are listened to.
class SingleInstanceGate final : public QObject {
  Q_OBJECT
public:
  enum class Claim {
    claimed,   // this process is the application: it listens for later starts
    handedOff, // a running instance was asked to show its window
    alone,     // the socket could not be made: this process runs without the gate
  };

  explicit SingleInstanceGate(std::filesystem::path socketPath, QObject* parent = nullptr);
  ~SingleInstanceGate() override;

  Claim claim();
  // Runs on the main thread when a later start asks for the window.
  std::function<void()> onShowRequested;
  // Runs on the main thread for each key request; its answer goes back to the command. None:
  // the hot keys are not running ("off").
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

private:
  bool askRunningInstance();
  void accept();
  void serve(QLocalSocket* socket);
  void answerKeyChord(QLocalSocket* socket, const QByteArray& line);

  std::filesystem::path socketPath_;
  std::unique_ptr<QLocalServer> server_;
};

} // namespace orv
