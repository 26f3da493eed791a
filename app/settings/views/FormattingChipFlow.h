#pragma once

#include "app/settings/FormattingRules.h"

#include <QWidget>

#include <functional>
#include <string>
#include <vector>

class QLabel;

namespace orv {

class DesktopEntries;

// A rule's places as chips, wrapped into rows 8 points apart: the place's icon, its label (an
// application's name, a site's host) and a remove button that hands the place to `onRemove`.
class FormattingChipFlow : public QWidget {
  Q_OBJECT
public:
  using Scope = FormattingRules::Scope;
  FormattingChipFlow(std::vector<Scope> scopes, std::function<void(const Scope&)> onRemove,
                     const DesktopEntries& entries, QWidget* parent = nullptr);
  const std::vector<Scope>& scopes() const { return scopes_; }
  // The chips in order, each named by its place's id ("site:example.com").
  std::vector<QWidget*> chips() const;
  // The label a chip shows for a place.
  static std::string chipLabel(const Scope& scope, const DesktopEntries& entries);

private:
  QWidget* makeChip(const Scope& scope);
  std::vector<Scope> scopes_;
  std::function<void(const Scope&)> onRemove_;
  const DesktopEntries& entries_;
};

// The name of the installed application with that identifier, else the identifier itself.
std::string appDisplayName(const std::string& bundleIdentifier, const DesktopEntries& entries);

} // namespace orv
