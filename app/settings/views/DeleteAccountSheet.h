#pragma once

#include <QWidget>

#include <functional>
#include <string>

class QLabel;
class QLineEdit;
class QPushButton;

namespace orv {

// The confirmation before the account is deleted: the user types "delete". It keeps no state of
// its own: the typed text, the error line and the busy flag belong to its owner, which sets them
// back through the setters; the sheet only reports the two choices.
class DeleteAccountSheet : public QWidget {
  Q_OBJECT
public:
  struct Inputs {
    std::string text;
    std::string errorMessage; // empty: none
    bool isDeleting = false;
    std::function<void(const std::string&)> onTextChanged; // the two-way binding of `text`
    std::function<void()> onCancel;
    std::function<void()> onDelete;
  };

  explicit DeleteAccountSheet(Inputs inputs, QWidget* parent = nullptr);

  // Trimmed of white space and line breaks, lower-cased, exactly "delete".
  static bool isConfirmed(const std::string& text);
  bool isConfirmed() const;

  void setText(const std::string& text);
  void setErrorMessage(const std::string& message);
  void setIsDeleting(bool deleting);

  QLineEdit* field() const { return field_; }
  QLabel* errorLine() const { return error_; }
  QPushButton* deleteButton() const { return delete_; }
  QPushButton* keepButton() const { return keep_; }
  QPushButton* closeButton() const { return close_; }
  QWidget* spinner() const { return spinner_; }

protected:
  void keyPressEvent(QKeyEvent* event) override;

private:
  void restyle();

  Inputs inputs_;
  QLineEdit* field_;
  QLabel* error_;
  QPushButton* delete_;
  QPushButton* keep_;
  QPushButton* close_;
  QWidget* spinner_;
};

} // namespace orv
