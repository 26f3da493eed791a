#pragma once

#include "app/notices/DictationGateNoticeCopy.h"
#include "base/Signal.h"

#include <optional>

namespace orv {

// The copy on the gate notice's card; none: nothing to show. `changed` follows every set.
class DictationGateNoticeModel {
public:
  const std::optional<DictationGateNoticeCopy>& copy() const { return copy_; }
  void setCopy(std::optional<DictationGateNoticeCopy> copy) {
    copy_ = std::move(copy);
    changed.notify();
  }
  Signal<> changed;

private:
  std::optional<DictationGateNoticeCopy> copy_;
};

} // namespace orv
