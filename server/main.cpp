// orvindle-server: the backend the application talks to.
#include "base/Log.h"
#include "base/MemoryHandBack.h"
#include "server/ServerRuntime.h"

#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <pthread.h>
#include <thread>
#include <unistd.h>

int main(int argc, char** argv) {
  using namespace orv;
  auto parsed = ServerConfig::parse(std::vector<std::string>(argv + 1, argv + argc));
  if (auto* text = std::get_if<std::string>(&parsed)) {
    bool help = text->rfind("usage:", 0) == 0;
    std::fprintf(help ? stdout : stderr, "%s\n", text->c_str());
    return help ? 0 : 2;
  }
  const auto& config = std::get<ServerConfig>(parsed);

  // The workers share two heaps: what one frees after a big body is reused by the others and
  // can be handed back, instead of staying behind in a heap of its own for each of 64 threads.
  MemoryHandBack::setUpAllocator(2);

  // SIGINT and SIGTERM end the server cleanly; they are taken by one waiting thread.
  sigset_t stopSignals;
  sigemptyset(&stopSignals);
  sigaddset(&stopSignals, SIGINT);
  sigaddset(&stopSignals, SIGTERM);
  pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);
  std::signal(SIGPIPE, SIG_IGN);

  try {
    ServerRuntime runtime(config);
    int port = runtime.bind();
    if (port < 0) {
      std::fprintf(stderr, "cannot listen on %s:%d\n", config.address.c_str(), config.port);
      return 1;
    }
    std::string scheme = config.usesTls() ? "https" : "http";
    Log::line("Server", "listening on " + scheme + "://" + config.address + ":" +
                            std::to_string(port) + ServerConfig::basePath);
    std::atomic<bool> stopping = false, finished = false;
    std::thread waiter([&] {
      int signal = 0;
      sigwait(&stopSignals, &signal);
      if (stopping.exchange(true))
        return;
      Log::line("Server", "stopping");
      // The signal may come before serving has begun; stop again until serving has ended.
      while (!finished) {
        runtime.stop();
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
      }
    });
    bool served = runtime.run();
    finished = true;
    if (!stopping.exchange(true))
      kill(getpid(), SIGTERM); // wakes the waiter; the signal stays blocked everywhere
    waiter.join();
    return served ? 0 : 1;
  } catch (const std::exception& e) {
    std::fprintf(stderr, "orvindle-server: %s\n", e.what());
    return 1;
  }
}
