#include "platform/paste/PasteAccess.h"

namespace orv {

PasteAccess& PasteAccess::shared() {
  static PasteAccess* access = new PasteAccess; // never destroyed: read until the end
  return *access;
}

} // namespace orv
