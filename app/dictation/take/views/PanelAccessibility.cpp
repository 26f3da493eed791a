#include "app/dictation/take/views/PanelAccessibility.h"

#include "app/dictation/take/views/FloatingRecordingPanelView.h"

#include <QAccessibleWidget>
#include <QPointer>

#include <map>

namespace orv {
namespace {

// One drawn control, by its index in the view's last paint.
class PanelControlAccessible final : public QAccessibleInterface,
                                     public QAccessibleActionInterface {
public:
  PanelControlAccessible(FloatingRecordingPanelView* view, int index)
      : view_(view), index_(index) {}

  bool isValid() const override { return view_ && index_ < int(view_->hitTargets().size()); }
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
    const auto& target = view_->hitTargets()[size_t(index_)];
    return t == QAccessible::Name          ? target.accessibleName
           : t == QAccessible::Description ? target.help
                                           : QString();
  }
  void setText(QAccessible::Text, const QString&) override {}
  QRect rect() const override {
    if (!isValid())
      return {};
    const QRect local = view_->hitTargets()[size_t(index_)].rect.toAlignedRect();
    return QRect(view_->mapToGlobal(local.topLeft()), local.size());
  }
  QAccessible::Role role() const override {
    return isValid() && view_->hitTargets()[size_t(index_)].action ? QAccessible::Button
                                                                   : QAccessible::StaticText;
  }
  QAccessible::State state() const override {
    QAccessible::State s;
    s.disabled = !isValid() || !view_->hitTargets()[size_t(index_)].enabled;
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
    const auto& target = view_->hitTargets()[size_t(index_)];
    if (target.enabled && target.action) {
      auto action = target.action;
      action();
    }
  }
  QStringList keyBindingsForAction(const QString&) const override { return {}; }

private:
  QPointer<FloatingRecordingPanelView> view_;
  int index_;
};

// The view: one container labelled "Orvindle dictation" whose children are its controls.
class PanelViewAccessible final : public QAccessibleWidget {
public:
  explicit PanelViewAccessible(FloatingRecordingPanelView* view)
      : QAccessibleWidget(view, QAccessible::Grouping, "Orvindle dictation"), view_(view) {}
  ~PanelViewAccessible() override {
    for (const auto& [index, id] : children_)
      QAccessible::deleteAccessibleInterface(id);
  }

  int childCount() const override { return int(view_->hitTargets().size()); }
  QAccessibleInterface* child(int index) const override {
    if (index < 0 || index >= childCount())
      return nullptr;
    auto it = children_.find(index);
    if (it == children_.end()) {
      auto* iface = new PanelControlAccessible(view_, index);
      it = children_.emplace(index, QAccessible::registerAccessibleInterface(iface)).first;
    }
    return QAccessible::accessibleInterface(it->second);
  }
  int indexOfChild(const QAccessibleInterface* child) const override {
    for (const auto& [index, id] : children_)
      if (QAccessible::accessibleInterface(id) == child)
        return index;
    return -1;
  }

private:
  FloatingRecordingPanelView* view_;
  mutable std::map<int, QAccessible::Id> children_;
};

} // namespace

QAccessibleInterface* PanelAccessibility::factory(const QString& className, QObject* object) {
  if (className == "orv::FloatingRecordingPanelView" && object && object->isWidgetType())
    return new PanelViewAccessible(static_cast<FloatingRecordingPanelView*>(object));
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
