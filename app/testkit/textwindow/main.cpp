// A window with one text field for the Wayland desktop tests: titled by its argument, it says
// "focused" once the field has the focus, "key" for every key that reaches it and "text: ..."
// after every change. ORV_TEXT_WINDOW_TEXT, where set, is the field's text at the start.
#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QVBoxLayout>
#include <QWidget>

#include <condition_variable>
#include <cstdio>
#include <deque>
#include <mutex>
#include <string>
#include <thread>

namespace {

// The lines go out on a thread of their own: a test reads them only when it waits for one, and
// a long field's text after each paste fills the pipe within a few takes. Written from the
// window's thread, a full pipe would stop the window (no keys, no pastes, no accessibility
// answers) until the test read again, and the pastes waiting meanwhile would then all paste
// what is on the clipboard by that time.
class Lines {
public:
  Lines() : writer_([this] { write(); }) { writer_.detach(); }
  void say(std::string line) {
    {
      std::lock_guard lock(mutex_);
      waiting_.push_back(std::move(line));
    }
    changed_.notify_one();
  }

private:
  void write() {
    std::unique_lock lock(mutex_);
    while (true) {
      changed_.wait(lock, [this] { return !waiting_.empty(); });
      std::string line = std::move(waiting_.front());
      waiting_.pop_front();
      lock.unlock();
      std::fwrite(line.data(), 1, line.size(), stdout);
      std::fputc('\n', stdout);
      std::fflush(stdout);
      lock.lock();
    }
  }

  std::mutex mutex_;
  std::condition_variable changed_;
  std::deque<std::string> waiting_;
  std::thread writer_; // never joined: the window ends by a signal
};

Lines& lines() {
  static Lines* shared = new Lines; // never destroyed: the writer may still run at exit
  return *shared;
}

// Says "key" for each key press: the window is active before its keyboard focus arrives, so a
// test knows keys are received only once one has come.
class KeySeen final : public QObject {
public:
  using QObject::QObject;
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::KeyPress)
      lines().say("key");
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
  field->setMaxLength(1 << 20); // a long field, as a long document is
  field->setText(qEnvironmentVariable("ORV_TEXT_WINDOW_TEXT"));
  layout->addWidget(field);
  KeySeen keys;
  field->installEventFilter(&keys);
  window.resize(640, 120);
  bool said = false;
  QObject::connect(&app, &QApplication::focusChanged, [&](QWidget*, QWidget* now) {
    if (now == field && !said) {
      said = true;
      lines().say("focused");
    }
  });
  QObject::connect(field, &QLineEdit::textChanged,
                   [](const QString& text) { lines().say("text: " + text.toStdString()); });
  window.show();
  field->setFocus();
  return app.exec();
}
