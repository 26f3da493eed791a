/*
 * Shows a formatting style as a segmented control with a sentence under it that explains the
 * style. A click on a segment only passes the matching style to the caller's callback; the style
 * held here and the sentence change when setStyle is called. The two static text functions serve
 * both the constructor and later updates.
 */
#include "app/settings/views/FormattingStylePicker.h"

#include "app/dictation/take/views/Palette.h"
#include "app/settings/views/FormattingPalette.h"
#include "app/settings/views/PillSegmentedControl.h"

#include <QLabel>
#include <QVBoxLayout>

namespace orv {

const char* FormattingStylePicker::label(Style style) {
  switch (style) {
  case Style::standard:
    return "Standard";
  case Style::casual:
    return "Casual";
  case Style::lowercase:
    return "Lowercase";
  case Style::raw:
    return "Raw";
  }
  // Reached only by a value outside the four enumerators. An empty string, unlike a null pointer,
  // can still be turned into a std::string or a label text.
  return "";
}

const char* FormattingStylePicker::descriptionText(Style style) {
  switch (style) {
  case Style::standard:
    return "Full capitals and punctuation.";
  case Style::casual:
    return "Normal capitals, lighter punctuation.";
  case Style::lowercase:
    return "All lower case, minimal punctuation.";
  case Style::raw:
    return "Exactly what was heard. No model pass, so a prompt cannot be read and accuracy can "
           "drop.";
  }
  return "";
}

FormattingStylePicker::FormattingStylePicker(Style style, std::function<void(Style)> onChange,
                                             QWidget* parent)
    : QWidget(parent), style_(style) {
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(8);
  std::vector<std::string> labels;
  // The labels follow the order of allCases, and that order has to match the enumerator values:
  // int(style) selects a segment, while a clicked index is looked up in allCases.
  for (auto s : allCases<Style>())
    labels.push_back(label(s));
  segments_ = new PillSegmentedControl(
      "Style", labels, int(style),
      [onChange = std::move(onChange)](int index) {
        // Calling an empty std::function would throw, so without a callback the click is ignored.
        if (onChange)
          onChange(allCases<Style>()[size_t(index)]);
      },
      this);
  column->addWidget(segments_);
  description_ = new QLabel(descriptionText(style), this);
  description_->setFont(Palette::font(10, QFont::Normal));
  description_->setWordWrap(true);
  description_->setStyleSheet(FormattingPalette::textStyle(*this, Palette::textSecondary));
  column->addWidget(description_);
}

void FormattingStylePicker::setStyle(Style style) {
  style_ = style;
  segments_->setSelection(int(style));
  description_->setText(descriptionText(style));
}

} // namespace orv
