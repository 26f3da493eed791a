// The least a Qt Widgets program does to show a window: the measure a start is compared with.
#include <QApplication>
#include <QWidget>

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  QWidget window;
  window.setWindowTitle("Bare window");
  window.resize(900, 600);
  window.show();
  return app.exec();
}
