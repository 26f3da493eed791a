#pragma once

// Test support shared by the audio tests of several folders: a private PulseAudio server,
// decoding with the ffmpeg tool, speech made by espeak-ng. Header-only; tests only.

#include "base/ManualClock.h"
#include "platform/audio/ScriptedAudioSystem.h"

#include <atomic>
#include <cerrno>
#include <chrono>
#include <cmath>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <set>
#include <spawn.h>
#include <stdexcept>
#include <string>
#include <sys/socket.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace orv::testing {

// The scripted microphone the recorders' tests record from: "mic" ("Desk Mic"), 24 kHz mono,
// the only source and the default, so that durations are exact frame counts.
inline void useDeskMic(ScriptedAudioSystem& audio, uint32_t index = 1) {
  AudioSource mic;
  mic.index = index;
  mic.name = "mic";
  mic.description = "Desk Mic";
  mic.format = {24000, 1};
  audio.setSources({mic});
  audio.setDefaultSourceName("mic");
}

// The names of the entries of a folder (none when it cannot be read).
inline std::set<std::string> filesIn(const std::filesystem::path& folder) {
  std::set<std::string> names;
  std::error_code ec;
  for (auto& e : std::filesystem::directory_iterator(folder, ec))
    names.insert(e.path().filename().string());
  return names;
}

inline std::string shellQuote(const std::string& s) {
  std::string q = "'";
  for (char c : s)
    q += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return q + "'";
}

// Runs a shell command line; its exit status, standard output in `out`.
inline int runCommand(const std::string& command, std::string* out = nullptr) {
  FILE* pipe = popen(command.c_str(), "r");
  if (!pipe)
    return -1;
  std::string text;
  char chunk[4096];
  size_t n;
  while ((n = fread(chunk, 1, sizeof chunk, pipe)) > 0)
    text.append(chunk, n);
  int status = pclose(pipe);
  if (out)
    *out = text;
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// A fresh folder under the system's temporary folder, removed at destruction.
class TempFolder {
public:
  explicit TempFolder(const std::string& prefix = "orv-test") {
    std::string pattern = (std::filesystem::temp_directory_path() / (prefix + "-XXXXXX")).string();
    if (!mkdtemp(pattern.data()))
      throw std::runtime_error("mkdtemp failed");
    path_ = pattern;
  }
  ~TempFolder() {
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
  }
  const std::filesystem::path& path() const { return path_; }

private:
  std::filesystem::path path_;
};

// Points the client side's home, configuration, runtime and data folders at `home` (created),
// so a test's client keeps its cookie and files in a throwaway folder, and forgets
// PULSE_SERVER.
inline void useThrowawayClientHome(const std::filesystem::path& home) {
  std::filesystem::create_directories(home);
  for (const char* name : {"HOME", "XDG_CONFIG_HOME", "XDG_RUNTIME_DIR", "XDG_DATA_HOME"})
    setenv(name, home.c_str(), 1);
  unsetenv("PULSE_SERVER");
}

// Starts the program args[0] (looked up in PATH when it has no "/") with these arguments and
// exactly this environment; its process id, or -1.
inline pid_t spawnWith(std::vector<std::string> args, std::vector<std::string> env) {
  std::vector<char*> argv, envp;
  for (auto& a : args)
    argv.push_back(a.data());
  argv.push_back(nullptr);
  for (auto& e : env)
    envp.push_back(e.data());
  envp.push_back(nullptr);
  pid_t pid = -1;
  if (posix_spawnp(&pid, argv[0], nullptr, nullptr, argv.data(), envp.data()) != 0)
    return -1;
  return pid;
}

// A PulseAudio server of the test's own: private runtime, home and socket, no configuration
// file read (-n), only the modules given. Stopped (and its folder removed) at destruction.
class PrivatePulseServer {
public:
  explicit PrivatePulseServer(std::vector<std::string> modules) : folder_("orv-pulse") {
    auto runtime = folder_.path() / "runtime";
    auto home = folder_.path() / "home";
    std::filesystem::create_directories(runtime);
    std::filesystem::create_directories(home);
    std::filesystem::permissions(runtime, std::filesystem::perms::owner_all);
    socket_ = runtime / "native";
    std::vector<std::string> args = {"pulseaudio",
                                     "-n",
                                     "--daemonize=no",
                                     "--system=no",
                                     "--exit-idle-time=-1",
                                     "--disallow-exit",
                                     "--use-pid-file=no",
                                     "--log-target=file:" + (folder_.path() / "pulse.log").string(),
                                     "-L",
                                     "module-native-protocol-unix auth-anonymous=1 socket=" +
                                         socket_.string()};
    for (auto& m : modules) {
      args.push_back("-L");
      args.push_back(m);
    }
    std::vector<std::string> env = {"HOME=" + home.string(), "XDG_RUNTIME_DIR=" + runtime.string(),
                                    "XDG_CONFIG_HOME=" + (home / ".config").string(),
                                    "PATH=/usr/bin:/bin", "LANG=C"};
    pid_ = spawnWith(args, env);
    if (pid_ <= 0)
      throw std::runtime_error("could not start pulseaudio");
    if (!waitUntilAccepting(std::chrono::seconds(15)))
      throw std::runtime_error("pulseaudio did not come up: " + log());
  }

  ~PrivatePulseServer() {
    if (pid_ <= 0)
      return;
    kill(pid_, SIGTERM);
    for (int i = 0; i < 100; ++i) {
      if (waitpid(pid_, nullptr, WNOHANG) == pid_)
        return;
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    kill(pid_, SIGKILL);
    waitpid(pid_, nullptr, 0);
  }

  std::string address() const { return "unix:" + socket_.string(); }
  const std::filesystem::path& folder() const { return folder_.path(); }
  // Lets the programs of another user (a desktop session's under root) reach the socket, which
  // takes anyone: its folders may be passed through.
  void letOtherUsersIn() const {
    for (const auto& folder : {folder_.path(), socket_.parent_path()})
      std::filesystem::permissions(
          folder, std::filesystem::perms::group_exec | std::filesystem::perms::others_exec,
          std::filesystem::perm_options::add);
  }

  // Runs pactl against this server; its exit status and output.
  int pactl(const std::string& arguments, std::string* out = nullptr) const {
    return runCommand(
        "PULSE_SERVER=" + shellQuote(address()) + " timeout 10 pactl " + arguments + " 2>&1", out);
  }

  std::string log() const {
    std::ifstream in(folder_.path() / "pulse.log");
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }

private:
  bool waitUntilAccepting(std::chrono::seconds limit) {
    auto deadline = std::chrono::steady_clock::now() + limit;
    while (std::chrono::steady_clock::now() < deadline) {
      if (waitpid(pid_, nullptr, WNOHANG) == pid_) {
        pid_ = -1;
        return false;
      }
      int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
      sockaddr_un addr{};
      addr.sun_family = AF_UNIX;
      std::strncpy(addr.sun_path, socket_.c_str(), sizeof addr.sun_path - 1);
      bool ok = connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0;
      close(fd);
      if (ok)
        return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return false;
  }

  TempFolder folder_;
  std::filesystem::path socket_;
  pid_t pid_ = -1;
};

// Decodes an audio file with the ffmpeg tool to mono float samples at `rate`.
inline std::vector<float> decodeAudio(const std::filesystem::path& file, int rate = 24000) {
  FILE* pipe = popen(("timeout 60 ffmpeg -v error -nostdin -i " + shellQuote(file.string()) +
                      " -f f32le -ac 1 -ar " + std::to_string(rate) + " -")
                         .c_str(),
                     "r");
  std::vector<float> samples;
  if (!pipe)
    return samples;
  float chunk[4096];
  size_t n;
  while ((n = fread(chunk, sizeof(float), 4096, pipe)) > 0)
    samples.insert(samples.end(), chunk, chunk + n);
  pclose(pipe);
  return samples;
}

inline double rmsDecibels(const std::vector<float>& samples) {
  if (samples.empty())
    return -160;
  double sum = 0;
  for (float s : samples)
    sum += double(s) * s;
  double mean = sum / double(samples.size());
  return mean > 0 ? 20 * std::log10(std::sqrt(mean)) : -160;
}

// Speech made by espeak-ng: 16-bit mono samples and their rate.
struct Speech {
  std::vector<int16_t> samples;
  int rate = 0;
};

// `voice` names an espeak-ng voice ("en+f4"); empty for the default one.
inline Speech speak(const std::string& text, const std::filesystem::path& folder,
                    const std::string& voice = {}) {
  auto wav = folder / "speech.wav";
  std::string choice = voice.empty() ? std::string() : "-v " + shellQuote(voice) + " ";
  runCommand("timeout 60 espeak-ng " + choice + "-w " + shellQuote(wav.string()) + " " +
             shellQuote(text));
  std::ifstream in(wav, std::ios::binary);
  std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  Speech speech;
  // Walk the RIFF chunks for "fmt " (the rate) and "data".
  for (size_t at = 12; at + 8 <= bytes.size();) {
    uint32_t size;
    std::memcpy(&size, bytes.data() + at + 4, 4);
    std::string id = bytes.substr(at, 4);
    if (id == "fmt " && at + 16 <= bytes.size())
      std::memcpy(&speech.rate, bytes.data() + at + 12, 4);
    if (id == "data") {
      size = std::min<uint32_t>(size, uint32_t(bytes.size() - at - 8));
      speech.samples.resize(size / 2);
      std::memcpy(speech.samples.data(), bytes.data() + at + 8, size / 2 * 2);
      break;
    }
    at += 8 + size + (size & 1);
  }
  return speech;
}

// Writes `speech` into a pipe source's FIFO at real-time pace, in a loop with 0.3 s of
// silence between repeats, until destroyed.
class PacedFeeder {
public:
  PacedFeeder(const std::filesystem::path& fifo, Speech speech) : speech_(std::move(speech)) {
    fd_ = open(fifo.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC); // never blocks the stop
    if (fd_ < 0)
      throw std::runtime_error("could not open the FIFO");
    speech_.samples.resize(speech_.samples.size() + size_t(speech_.rate * 0.3), 0);
    thread_ = std::thread([this] { run(); });
  }
  ~PacedFeeder() {
    stop_ = true;
    thread_.join();
    close(fd_);
  }

private:
  void run() {
    const size_t chunk = size_t(speech_.rate / 100); // 10 ms
    size_t at = 0;
    auto next = std::chrono::steady_clock::now();
    while (!stop_) {
      std::vector<int16_t> block(chunk);
      for (size_t i = 0; i < chunk; ++i)
        block[i] = speech_.samples[(at + i) % speech_.samples.size()];
      at += chunk;
      if (write(fd_, block.data(), chunk * 2) < 0 && errno != EINTR && errno != EAGAIN)
        return;
      next += std::chrono::milliseconds(10);
      std::this_thread::sleep_until(next);
    }
  }

  Speech speech_;
  int fd_ = -1;
  std::atomic<bool> stop_{false};
  std::thread thread_;
};

// Runs main-thread work on `clock` and moves it with real time, until `done` or `limit` seconds.
template <typename Pred> bool pumpWithRealTime(ManualClock& clock, Pred done, double limit) {
  auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(limit);
  auto last = std::chrono::steady_clock::now();
  while (!done()) {
    if (std::chrono::steady_clock::now() > deadline)
      return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
    auto now = std::chrono::steady_clock::now();
    clock.advance(now - last);
    last = now;
  }
  return true;
}

// The same for a fixed time.
inline void pumpWithRealTimeFor(ManualClock& clock, double seconds) {
  auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
  pumpWithRealTime(
      clock, [&] { return std::chrono::steady_clock::now() >= end; }, seconds + 1);
}

} // namespace orv::testing
