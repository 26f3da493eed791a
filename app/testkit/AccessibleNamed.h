#pragma once

#include <QAccessible>
#include <QAccessibleInterface>
#include <QString>

namespace orv::testing {

// The element named `name` under `root`, depth first; none when there is none.
inline QAccessibleInterface* accessibleNamed(QAccessibleInterface* root, const QString& name) {
  if (!root)
    return nullptr;
  if (root->text(QAccessible::Name) == name)
    return root;
  for (int i = 0; i < root->childCount(); ++i)
    if (auto* found = accessibleNamed(root->child(i), name))
      return found;
  return nullptr;
}

} // namespace orv::testing
