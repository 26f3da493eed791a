// A window with a text field and a password field for the desktop delivery tests. Its first
// argument is the text field's text, its second (optional) the window's title, its third
// (optional) the label of a button it shows. It prints "ready"
// once shown with the text field focused, "text:<text>" whenever the text field changes, and
// "focused:password" after reading "password" on its standard input (which moves the focus); it
// ends when its input closes.
#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QSocketNotifier>
#include <QTimer>
#include <QVBoxLayout>
#include <QWidget>

#include <cstdio>
#include <iostream>
#include <string>
#include <unistd.h>

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  QWidget window;
  window.setWindowTitle(argc > 2 ? QString::fromUtf8(argv[2]) : "Orvindle field window");
  auto* layout = new QVBoxLayout(&window);
  auto* field = new QLineEdit(argc > 1 ? QString::fromUtf8(argv[1]) : QString());
  field->setAccessibleName("field");
  auto* password = new QLineEdit("secret");
  password->setEchoMode(QLineEdit::Password);
  layout->addWidget(field);
  layout->addWidget(password);
  if (argc > 3)
    layout->addWidget(new QPushButton(QString::fromUtf8(argv[3])));
  QObject::connect(field, &QLineEdit::textChanged, [](const QString& text) {
    std::cout << "text:" << text.toStdString() << std::endl;
  });
  QSocketNotifier input(STDIN_FILENO, QSocketNotifier::Read);
  QObject::connect(&input, &QSocketNotifier::activated, [&] {
    char buffer[256];
    const ssize_t n = ::read(STDIN_FILENO, buffer, sizeof buffer);
    if (n <= 0)
      return app.quit();
    if (std::string(buffer, size_t(n)).find("password") != std::string::npos) {
      password->setFocus();
      QTimer::singleShot(300, [] { std::cout << "focused:password" << std::endl; });
    }
  });
  window.resize(600, 120);
  window.show();
  window.activateWindow();
  field->setFocus();
  field->setCursorPosition(field->text().size());
  QTimer::singleShot(300, [] { std::cout << "ready" << std::endl; });
  return app.exec();
}
