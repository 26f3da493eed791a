#pragma once

#include <QApplication>

#include <benchmark/benchmark.h>

#include <cstdlib>

// The main of a benchmark program that draws widgets: a Qt application on the offscreen
// platform, then every registered benchmark.
inline int runOffscreenQtBenchmarks(int argc, char** argv) {
  ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
  QApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
