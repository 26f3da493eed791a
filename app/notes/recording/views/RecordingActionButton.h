#pragma once

#include <QAbstractButton>

#include <string>

namespace orv {

// One button of the finished face's action row: a symbol 20 points high above an 11-point
// semibold caption, 44 points high; with `prominent` black on the accent colour in a rounded
// rectangle. While `busy` a small progress arc stands in for the symbol.
class RecordingActionButton : public QAbstractButton {
public:
  RecordingActionButton(std::string symbol, QString caption, bool prominent,
                        QWidget* parent = nullptr);

  void setSymbol(std::string symbol);
  void setCaption(const QString& caption);
  void setBusy(bool busy);
  const std::string& symbol() const { return symbol_; }
  QString caption() const { return text(); }
  bool busy() const { return busy_; }
  QSize sizeHint() const override { return {80, 44}; }

protected:
  void paintEvent(QPaintEvent* event) override;

private:
  std::string symbol_;
  bool prominent_;
  bool busy_ = false;
};

} // namespace orv
