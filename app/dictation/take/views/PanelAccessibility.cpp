#include "app/dictation/take/views/PanelAccessibility.h"

#include "app/dictation/take/views/PanelHitTargetSource.h"

#include <QAccessibleWidget>
#include <QPointer>
#include <QWidget>

#include <map>

namespace orv {
namespace {

// One drawn control, by its index in the view's last paint.
class PanelControlAccessible final : public QAccessibleInterface,
                                     public QAccessibleActionInterface {
public:
  PanelControlAccessible(QWidget* view, const PanelHitTargetSource* source, int index)
      : view_(view), source_(source), index_(index) {}

  bool isValid() const override { return view_ && index_ < int(targets().size()); }
  QObject* object() const override { return nullptr; }
  QWindow* window() const override { return view_ ? view_->window()->windowHandle() : nullptr; }
  QAccessibleInterface* parent() const override {
    return view_ ? QAccessible::queryAccessibleInterface(view_.data()) : nullptr;
  }
  QAccessibleInterface* child(int) const override { return nullptr; }
  int childCount() const override { return 0; }
  int indexOfChild(const QAccessibleInterface*) const override { return -1; }
  QAccessibleInterface* childAt(int, int) const override { return nullptr; }
  QAccessibleInterface* focusChild() const override { return nullptr; }
  QString text(QAccessible::Text t) const override {
    if (!isValid())
      return {};
    const auto& target = targets()[size_t(index_)];
    return t == QAccessible::Name          ? target.accessibleName
           : t == QAccessible::Description ? target.help
                                           : QString();
  }
  void setText(QAccessible::Text, const QString&) override {}
  QRect rect() const override {
    if (!isValid())
      return {};
    const QRect local = targets()[size_t(index_)].rect.toAlignedRect();
    return QRect(view_->mapToGlobal(local.topLeft()), local.size());
  }
  QAccessible::Role role() const override {
    return isValid() && targets()[size_t(index_)].action ? QAccessible::Button
                                                         : QAccessible::StaticText;
  }
  QAccessible::State state() const override {
    QAccessible::State s;
    s.disabled = !isValid() || !targets()[size_t(index_)].enabled;
    return s;
  }
  void* interface_cast(QAccessible::InterfaceType type) override {
    return type == QAccessible::ActionInterface ? static_cast<QAccessibleActionInterface*>(this)
                                                : nullptr;
  }
  QStringList actionNames() const override {
    return role() == QAccessible::Button ? QStringList{pressAction()} : QStringList{};
  }
  void doAction(const QString& name) override {
    if (name != pressAction() || !isValid())
      return;
    const auto& target = targets()[size_t(index_)];
    if (target.enabled && target.action) {
      auto action = target.action;
      action();
    }
  }
  QStringList keyBindingsForAction(const QString&) const override { return {}; }

private:
  const std::vector<PanelHitTarget>& targets() const { return source_->hitTargets(); }

  QPointer<QWidget> view_;
  const PanelHitTargetSource* source_;
  int index_;
};

// The view: one container, named as the view is at each reading (its name follows its state),
// whose children are its controls.
class PanelViewAccessible final : public QAccessibleWidget {
public:
  PanelViewAccessible(QWidget* view, const PanelHitTargetSource* source)
      : QAccessibleWidget(view, QAccessible::Grouping), view_(view), source_(source) {}
  ~PanelViewAccessible() override {
    for (const auto& [index, id] : children_)
      QAccessible::deleteAccessibleInterface(id);
  }

  // The drawn controls first, then the view's real child widgets (an editor, a nested view).
  int childCount() const override { return drawnCount() + QAccessibleWidget::childCount(); }
  QAccessibleInterface* child(int index) const override {
    if (index < 0 || index >= childCount())
      return nullptr;
    if (index >= drawnCount())
      return QAccessibleWidget::child(index - drawnCount());
    auto it = children_.find(index);
    if (it == children_.end()) {
      auto* iface = new PanelControlAccessible(view_, source_, index);
      it = children_.emplace(index, QAccessible::registerAccessibleInterface(iface)).first;
    }
    return QAccessible::accessibleInterface(it->second);
  }
  int indexOfChild(const QAccessibleInterface* child) const override {
    for (const auto& [index, id] : children_)
      if (QAccessible::accessibleInterface(id) == child)
        return index < drawnCount() ? index : -1;
    const int widget = QAccessibleWidget::indexOfChild(child);
    return widget < 0 ? -1 : drawnCount() + widget;
  }

private:
  int drawnCount() const { return int(source_->hitTargets().size()); }

  QWidget* view_;
  const PanelHitTargetSource* source_;
  mutable std::map<int, QAccessible::Id> children_;
};

} // namespace

QAccessibleInterface* PanelAccessibility::factory(const QString&, QObject* object) {
  if (!object || !object->isWidgetType())
    return nullptr;
  auto* view = static_cast<QWidget*>(object);
  if (auto* source = dynamic_cast<const PanelHitTargetSource*>(view))
    return new PanelViewAccessible(view, source);
  return nullptr;
}

void PanelAccessibility::install() {
  static const bool installed = [] {
    QAccessible::installFactory(&PanelAccessibility::factory);
    return true;
  }();
  (void)installed;
}

} // namespace orv
