#pragma once

#include <cstdint>
#include <memory>
#include <vector>

namespace orv::testing {

// Covers the whole test display with a white window while it lives, as a light desktop would:
// whatever a window mapped above it leaves unpainted shows white.
class WhiteDesktop {
public:
  WhiteDesktop();
  ~WhiteDesktop();
  WhiteDesktop(const WhiteDesktop&) = delete;
  WhiteDesktop& operator=(const WhiteDesktop&) = delete;

private:
  struct X;
  std::unique_ptr<X> x_;
};

// Watches one X window from a connection of its own: waits for it to map and reads back what
// the server shows in it, without running the application's event loop.
class WindowCapture {
public:
  explicit WindowCapture(unsigned long window);
  ~WindowCapture();

  // Blocks until the window maps; false after `ms` milliseconds.
  bool waitForMap(int ms);
  // The window's pixels as 0xRRGGBB, row by row; empty when they cannot be read.
  std::vector<uint32_t> pixels(int& width, int& height);

private:
  struct X;
  std::unique_ptr<X> x_;
};

} // namespace orv::testing
