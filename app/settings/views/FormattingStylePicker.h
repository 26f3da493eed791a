#pragma once

#include "app/settings/FormattingRules.h"

#include <QWidget>

#include <functional>

class QLabel;

namespace orv {

class PillSegmentedControl;

// Picks a rule's style among the four and explains the chosen one. It holds no state of its own:
// a choice goes to `onChange`, and the caller sets the stored style back with setStyle.
class FormattingStylePicker : public QWidget {
  Q_OBJECT
public:
  using Style = FormattingRules::Style;
  FormattingStylePicker(Style style, std::function<void(Style)> onChange,
                        QWidget* parent = nullptr);
  void setStyle(Style style);
  Style style() const { return style_; }
  PillSegmentedControl* segments() const { return segments_; }
  QLabel* description() const { return description_; }
  static const char* label(Style style);
  static const char* descriptionText(Style style);

private:
  Style style_;
  PillSegmentedControl* segments_;
  QLabel* description_;
};

} // namespace orv
