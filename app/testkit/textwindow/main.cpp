// A window with one text field for the Wayland desktop tests: titled by its argument, it says
// "focused" once the field has the focus, "key" for every key that reaches it and "text: ..."
// after every change.
#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QVBoxLayout>
#include <QWidget>

#include <cstdio>

namespace {

// Says "key" for each key press: the window is active before its keyboard focus arrives, so a
// test knows keys are received only once one has come.
class KeySeen final : public QObject {
public:
  using QObject::QObject;
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::KeyPress) {
      std::printf("key\n");
      std::fflush(stdout);
    }
    return QObject::eventFilter(watched, event);
  }
};

} // namespace

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  QApplication::setDesktopFileName("orv-test-text-window");
  const QString title = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QString("Text window");
  QWidget window;
  window.setWindowTitle(title);
  auto* layout = new QVBoxLayout(&window);
  auto* field = new QLineEdit(&window);
  field->setAccessibleName(title + " field");
  layout->addWidget(field);
  KeySeen keys;
  field->installEventFilter(&keys);
  window.resize(640, 120);
  bool said = false;
  QObject::connect(&app, &QApplication::focusChanged, [&](QWidget*, QWidget* now) {
    if (now == field && !said) {
      said = true;
      std::printf("focused\n");
      std::fflush(stdout);
    }
  });
  QObject::connect(field, &QLineEdit::textChanged, [](const QString& text) {
    std::printf("text: %s\n", text.toUtf8().constData());
    std::fflush(stdout);
  });
  window.show();
  field->setFocus();
  return app.exec();
}
