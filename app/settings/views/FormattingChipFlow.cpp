/*
 * Builds a removable chip for each place of a rule and lays the chips out in wrapping rows. The
 * chips are made once, in the constructor, from the stored list of places. A click on a chip's
 * remove button only reports the place through `onRemove_`: neither the list nor the chips change
 * here, so showing the result is up to the owner.
 */
#include "app/settings/views/FormattingChipFlow.h"

#include "app/dictation/corrections/CorrectionLearningService.h"
#include "app/dictation/take/views/FlowLayout.h"
#include "app/dictation/take/views/Palette.h"
#include "app/dictation/take/views/SourceAppIcon.h"
#include "app/settings/views/FormattingPalette.h"
#include "app/settings/views/FormattingSymbolButton.h"
#include "app/settings/views/SettingsCard.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>

namespace orv {
namespace {

// The place's icon: the application's icon, or the fallback symbol at 11 points.
class ChipIcon final : public QWidget {
public:
  ChipIcon(SourceAppIcon icon, QWidget* parent) : QWidget(parent), icon_(std::move(icon)) {
    setFixedSize(16, 16);
  }

protected:
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    icon_.paint(painter, QRectF(rect()), Palette::isDark(*this));
  }

private:
  SourceAppIcon icon_;
};

// The chip's rounded field-coloured shape with its hairline edge.
class ChipFrame final : public QWidget {
public:
  using QWidget::QWidget;

protected:
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    const bool dark = Palette::isDark(*this);
    SettingsCard::paintShape(painter, QRectF(rect()), 6, FormattingPalette::field.resolved(dark),
                             Palette::hairline.resolved(dark), 0.5);
  }
};

} // namespace

std::string appDisplayName(const std::string& bundleIdentifier, const DesktopEntries& entries) {
  return CorrectionLearningService::appDisplayName(bundleIdentifier, entries);
}

// `entries` is kept by reference and must outlive the widget.
FormattingChipFlow::FormattingChipFlow(std::vector<Scope> scopes,
                                       std::function<void(const Scope&)> onRemove,
                                       const DesktopEntries& entries, QWidget* parent)
    : QWidget(parent), scopes_(std::move(scopes)), onRemove_(std::move(onRemove)),
      entries_(entries) {
  auto* flow = new FlowLayout(8, this);
  flow->setContentsMargins(0, 0, 0, 0);
  // Loops over the member because the parameter of nearly the same name has been moved from and
  // can no longer be relied on.
  for (const auto& scope : scopes_)
    flow->addWidget(makeChip(scope));
  QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Minimum);
  // The narrower the widget, the more rows the chips need, so its height has to follow its width.
  policy.setHeightForWidth(true);
  setSizePolicy(policy);
}

// The chips come in the order of `scopes_`, since children are listed in the order they were
// created. The search stays at direct children and so leaves out the icon, label and button inside
// each chip.
std::vector<QWidget*> FormattingChipFlow::chips() const {
  std::vector<QWidget*> out;
  for (auto* child : findChildren<ChipFrame*>(Qt::FindDirectChildrenOnly))
    out.push_back(child);
  return out;
}

std::string FormattingChipFlow::chipLabel(const Scope& scope, const DesktopEntries& entries) {
  return scope.kind == Scope::Kind::app ? appDisplayName(scope.value, entries) : scope.value;
}

// The chip belongs to this widget from the start, and its icon, label and button belong to the
// chip, so deleting the chip removes them all. The caller still has to add it to the flow.
QWidget* FormattingChipFlow::makeChip(const Scope& scope) {
  auto* chip = new ChipFrame(this);
  chip->setObjectName(QString::fromStdString(scope.id()));
  auto* row = new QHBoxLayout(chip);
  row->setContentsMargins(8, 5, 8, 5);
  row->setSpacing(8);
  SourceAppIcon icon;
  icon.size = 16;
  icon.fallbackSize = 11;
  // Just one of the application's identifier and the site's host is set, and the fallback symbol
  // goes with that kind of place.
  if (scope.kind == Scope::Kind::app) {
    icon.bundleId = scope.value;
    icon.fallbackSymbol = "app.dashed";
  } else {
    icon.host = scope.value;
    icon.fallbackSymbol = "globe";
  }
  row->addWidget(new ChipIcon(icon, chip), 0, Qt::AlignVCenter);
  auto* label = new QLabel(QString::fromStdString(chipLabel(scope, entries_)), chip);
  label->setFont(Palette::font(11, QFont::Normal));
  label->setStyleSheet(FormattingPalette::textStyle(*this, Palette::textPrimary));
  row->addWidget(label, 0, Qt::AlignVCenter);
  auto* remove = new FormattingSymbolButton("xmark", 8, QFont::Bold, Palette::textTertiary,
                                            std::nullopt, 12, chip);
  // Named as the chip reads: an application by its name, not its identifier.
  remove->setAccessibleName(QString::fromStdString("Remove " + chipLabel(scope, entries_)));
  // The place is captured by copy, so the handler does not depend on the reference passed to
  // `makeChip`. `onRemove_` may be empty, and then the click does nothing.
  connect(remove, &QAbstractButton::clicked, this, [this, scope] {
    if (onRemove_)
      onRemove_(scope);
  });
  row->addWidget(remove, 0, Qt::AlignVCenter);
  return chip;
}

} // namespace orv
