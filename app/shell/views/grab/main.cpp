// Saves the whole X screen of $DISPLAY as a PNG: orv_screen_grab FILE.png
// Test and verification helper; not part of the application.
#include <QGuiApplication>
#include <QPixmap>
#include <QScreen>

#include <cstdio>

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: orv_screen_grab FILE.png\n");
    return 2;
  }
  QGuiApplication app(argc, argv);
  QScreen* screen = QGuiApplication::primaryScreen();
  if (!screen || !screen->grabWindow(0).save(argv[1], "PNG")) {
    std::fprintf(stderr, "orv_screen_grab: no screen to grab\n");
    return 1;
  }
  return 0;
}
