#include "app/notes/detail/views/ShareButtonAnchor.h"

#include <QPointer>
#include <QTimer>

namespace orv {

ShareButtonAnchor::ShareButtonAnchor(Binding<QWidget*> anchor, QWidget* parent) : QWidget(parent) {
  setAttribute(Qt::WA_TransparentForMouseEvents);
  QPointer<ShareButtonAnchor> self(this);
  QTimer::singleShot(0, this, [self, anchor] {
    if (self && anchor.set)
      anchor.set(self.data());
  });
}

} // namespace orv
