/*
 * Exposes controls that are merely painted to assistive technology as a tree of accessible
 * objects. Qt asks the factory for a view's interface; that interface shares a table which creates
 * one object per painted target on demand. Those objects hold only an index and read the view's
 * current target list at each query, so they follow repaints without being rebuilt. The view's
 * interface owns the table, and destroying it removes the control interfaces.
 */
#include "app/dictation/take/views/PanelAccessibility.h"

#include "app/dictation/take/views/PanelHitTargetSource.h"

#include <QAccessibleWidget>
#include <QPointer>
#include <QWidget>

#include <algorithm>
#include <map>
#include <memory>

namespace orv {
namespace {

// The interfaces of one view's drawn controls, by their index in the view's last paint, made
// when first asked for and kept while the view's own interface lives.
class DrawnControls {
public:
  DrawnControls(QWidget* view, const PanelHitTargetSource* source) : view_(view), source_(source) {}
  // Qt's registry holds the interfaces, so they have to be removed by id here or they would
  // outlive the view.
  ~DrawnControls() {
    for (const auto& [index, id] : made_)
      QAccessible::deleteAccessibleInterface(id);
  }

  const std::vector<PanelHitTarget>& targets() const { return source_->hitTargets(); }
  // The view is tested first, because the source is the same object seen through a raw pointer and
  // must not be read once the view is gone.
  bool exists(int index) const { return view_ && index >= 0 && index < int(targets().size()); }
  // The indices of the targets shown as children of `parent` (-1: the view itself). A target
  // that is one element and not a container hides what it holds.
  std::vector<int> childrenOf(int parent) const {
    // Parents are target indices as well. If target 0 is a container and targets 1 and 2 name it
    // as parent, asking for 0 gives {1, 2}, while asking for 1 gives nothing unless 1 is a
    // container itself.
    std::vector<int> out;
    if (parent >= 0 && (!exists(parent) || !targets()[size_t(parent)].container))
      return out;
    const auto& all = targets();
    for (int i = 0; i < int(all.size()); ++i)
      if (all[size_t(i)].parent == parent)
        out.push_back(i);
    return out;
  }
  QAccessibleInterface* interfaceFor(int index, const std::shared_ptr<DrawnControls>& self);
  QAccessibleInterface* viewInterface() const {
    return view_ ? QAccessible::queryAccessibleInterface(view_.data()) : nullptr;
  }
  QWidget* view() const { return view_; }
  // Gives the target index behind an interface, or -1 for one not made here, such as a real child
  // widget's. It looks through made interfaces only and does not check that the index still
  // exists.
  int indexOf(const QAccessibleInterface* iface) const {
    for (const auto& [index, id] : made_)
      if (QAccessible::accessibleInterface(id) == iface)
        return index;
    return -1;
  }

private:
  // Becomes null by itself when the widget is destroyed, which makes exists() false for every
  // index.
  QPointer<QWidget> view_;
  const PanelHitTargetSource* source_;
  // Target index to registry id. Entries stay when a repaint yields fewer targets; their
  // interfaces just report invalid until the index exists again.
  std::map<int, QAccessible::Id> made_;
};

// One drawn control or drawn part, by its index in the view's last paint.
class PanelControlAccessible final : public QAccessibleInterface,
                                     public QAccessibleActionInterface {
public:
  // The reference is weak so that the controls do not keep their table alive; otherwise the
  // destructor that removes them would not run.
  PanelControlAccessible(std::weak_ptr<DrawnControls> controls, int index)
      : controls_(std::move(controls)), index_(index) {}

  bool isValid() const override {
    auto c = controls_.lock();
    return c && c->exists(index_);
  }
  QObject* object() const override { return nullptr; }
  QWindow* window() const override {
    auto c = controls_.lock();
    return c && c->view() ? c->view()->window()->windowHandle() : nullptr;
  }
  QAccessibleInterface* parent() const override {
    auto c = controls_.lock();
    if (!c || !c->exists(index_))
      return nullptr;
    const int holder = target().parent;
    // A part held by another part reports that part as its parent; a top-level one, or one whose
    // holder index is out of range, reports the view.
    return holder >= 0 && c->exists(holder) ? c->interfaceFor(holder, c) : c->viewInterface();
  }
  QAccessibleInterface* child(int i) const override {
    auto c = controls_.lock();
    if (!c)
      return nullptr;
    const auto children = c->childrenOf(index_);
    return i >= 0 && i < int(children.size()) ? c->interfaceFor(children[size_t(i)], c) : nullptr;
  }
  int childCount() const override {
    auto c = controls_.lock();
    return c && c->exists(index_) ? int(c->childrenOf(index_).size()) : 0;
  }
  int indexOfChild(const QAccessibleInterface* iface) const override {
    auto c = controls_.lock();
    if (!c)
      return -1;
    const auto children = c->childrenOf(index_);
    // A foreign interface has index -1, which is in no child list, so the answer is -1 as well.
    const auto it = std::find(children.begin(), children.end(), c->indexOf(iface));
    return it == children.end() ? -1 : int(it - children.begin());
  }
  QAccessibleInterface* childAt(int, int) const override { return nullptr; }
  QAccessibleInterface* focusChild() const override { return nullptr; }
  QString text(QAccessible::Text t) const override {
    if (!isValid())
      return {};
    return t == QAccessible::Name          ? target().accessibleName
           : t == QAccessible::Description ? target().help
                                           : QString();
  }
  void setText(QAccessible::Text, const QString&) override {}
  QRect rect() const override {
    auto c = controls_.lock();
    if (!c || !c->exists(index_))
      return {};
    // Grown outwards to whole pixels, so the reported area covers the full target: x from 1.4 to
    // 5.2 becomes 1 to 6. Target rectangles are in view coordinates and have to be mapped to the
    // screen.
    const QRect local = target().rect.toAlignedRect();
    return QRect(c->view()->mapToGlobal(local.topLeft()), local.size());
  }
  QAccessible::Role role() const override {
    if (!isValid())
      return QAccessible::StaticText;
    const PanelHitTarget& t = target();
    // Having an action decides first, so a container that can be pressed is a button, not a
    // grouping.
    return t.action      ? QAccessible::Button
           : t.container ? QAccessible::Grouping
                         : QAccessible::StaticText;
  }
  QAccessible::State state() const override {
    QAccessible::State s;
    s.disabled = !isValid() || !target().enabled;
    return s;
  }
  void* interface_cast(QAccessible::InterfaceType type) override {
    // Qt finds the action interface only through this cast. It is offered for every role;
    // actionNames is what leaves non-buttons without a press action.
    return type == QAccessible::ActionInterface ? static_cast<QAccessibleActionInterface*>(this)
                                                : nullptr;
  }
  QStringList actionNames() const override {
    return role() == QAccessible::Button ? QStringList{pressAction()} : QStringList{};
  }
  void doAction(const QString& name) override {
    if (name != pressAction() || !isValid())
      return;
    const PanelHitTarget& t = target();
    if (t.enabled && t.action) {
      // Copied before the call, because the action may cause a repaint that replaces the target
      // list and would destroy the function while it runs.
      auto action = t.action;
      action();
    }
  }
  QStringList keyBindingsForAction(const QString&) const override { return {}; }

private:
  // Callers have to check that the index exists first: neither the lock nor the index is tested
  // here. The reference is good only until the view rebuilds its targets.
  const PanelHitTarget& target() const { return controls_.lock()->targets()[size_t(index_)]; }

  std::weak_ptr<DrawnControls> controls_;
  int index_;
};

QAccessibleInterface* DrawnControls::interfaceFor(int index,
                                                  const std::shared_ptr<DrawnControls>& self) {
  auto it = made_.find(index);
  if (it == made_.end()) {
    // Registration passes ownership to Qt's registry, so only the id is stored. Later calls for
    // this index return the same object, giving clients a stable identity.
    auto* iface = new PanelControlAccessible(self, index);
    it = made_.emplace(index, QAccessible::registerAccessibleInterface(iface)).first;
  }
  return QAccessible::accessibleInterface(it->second);
}

// The view: one container, named as the view is at each reading (its name follows its state),
// whose children are its drawn controls and parts (those not held by another part), then its
// real child widgets.
class PanelViewAccessible final : public QAccessibleWidget {
public:
  // Shared ownership is what lets the control interfaces hold weak references to the table.
  PanelViewAccessible(QWidget* view, const PanelHitTargetSource* source)
      : QAccessibleWidget(view, QAccessible::Grouping),
        controls_(std::make_shared<DrawnControls>(view, source)) {}

  // The drawn controls first, then the view's real child widgets (an editor, a nested view).
  int childCount() const override { return drawnCount() + QAccessibleWidget::childCount(); }
  QAccessibleInterface* child(int index) const override {
    if (index < 0 || index >= childCount())
      return nullptr;
    const auto drawn = controls_->childrenOf(-1);
    // With 3 drawn controls, index 4 is the base class's child 1.
    if (index >= int(drawn.size()))
      return QAccessibleWidget::child(index - int(drawn.size()));
    return controls_->interfaceFor(drawn[size_t(index)], controls_);
  }
  int indexOfChild(const QAccessibleInterface* child) const override {
    const auto drawn = controls_->childrenOf(-1);
    // A made control that is now nested in another part, or gone after a repaint, is known but not
    // a direct child, hence the second look-up and its -1.
    if (const int index = controls_->indexOf(child); index >= 0) {
      const auto it = std::find(drawn.begin(), drawn.end(), index);
      return it == drawn.end() ? -1 : int(it - drawn.begin());
    }
    const int widget = QAccessibleWidget::indexOfChild(child);
    // The inverse of child(): widget 1 after 3 drawn controls is index 4. A miss stays -1 and must
    // not be shifted.
    return widget < 0 ? -1 : int(drawn.size()) + widget;
  }

private:
  int drawnCount() const { return int(controls_->childrenOf(-1).size()); }

  std::shared_ptr<DrawnControls> controls_;
};

} // namespace

QAccessibleInterface* PanelAccessibility::factory(const QString&, QObject* object) {
  if (!object || !object->isWidgetType())
    return nullptr;
  auto* view = static_cast<QWidget*>(object);
  // A cross-cast, as the source interface is separate from QWidget; it needs the runtime type.
  // Null for other widgets lets Qt go on to its other factories.
  if (auto* source = dynamic_cast<const PanelHitTargetSource*>(view))
    return new PanelViewAccessible(view, source);
  return nullptr;
}

void PanelAccessibility::install() {
  // The static initialiser runs once however often install() is called, so the factory is not
  // registered twice.
  static const bool installed = [] {
    QAccessible::installFactory(&PanelAccessibility::factory);
    return true;
  }();
  (void)installed;
}

} // namespace orv
