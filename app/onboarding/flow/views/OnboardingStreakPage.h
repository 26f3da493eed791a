#pragma once

#include <QAbstractButton>
#include <QWidget>

#include <functional>

namespace orv {

class OnboardingContainerModel;

// The streak step's page: two on/off card rows, the morning reminder and the streak at the
// notch, each one big button whose switch only shows the stored setting.
class OnboardingStreakPage : public QWidget {
  Q_OBJECT
public:
  // A setting read and written through the container.
  struct Binding {
    std::function<bool()> get;
    std::function<void(bool)> set;
  };
  // A whole card row as one button: a click anywhere on it flips the setting once.
  class Row : public QAbstractButton {
  public:
    Row(const QString& symbol, const QString& title, const QString& detail, Binding binding);
    bool isOn() const { return binding_.get(); }
    // The painted switch at the trailing edge; it takes no clicks of its own.
    QWidget* switchView() const { return switch_; }
    void refresh();
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    Binding binding_;
    QWidget* switch_ = nullptr;
  };

  explicit OnboardingStreakPage(OnboardingContainerModel& model, QWidget* parent = nullptr);

  static Row* streakRow(const QString& symbol, const QString& title, const QString& detail,
                        Binding binding);
  // Sets the setting to its negation.
  static void flipSetting(const Binding& binding);

  Row* reminderRow() const { return reminder_; }
  Row* menuBarRow() const { return menuBar_; }
  // Takes both looks from the stored settings again.
  void refresh();

private:
  Row* reminder_ = nullptr;
  Row* menuBar_ = nullptr;
};

} // namespace orv
