#include <QApplication>
#include <QMainWindow>

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  QApplication::setApplicationName("Orvindle");
  QMainWindow window;
  window.setWindowTitle("Orvindle");
  window.resize(1440, 900);
  window.show();
  return app.exec();
}
