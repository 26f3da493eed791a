#include "platform/paste/QtPasteboard.h"

#include "base/Log.h"

#include <QAbstractNativeEventFilter>
#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>
#include <QTimer>
#include <X11/Xlib.h>
#include <xcb/xcb.h>

#include <chrono>
#include <map>
#include <set>
#include <vector>

namespace orv {
namespace {

// The compositor's requests for this process's selections (CLIPBOARD, PRIMARY), seen as Qt
// reads them: once a selection is set, the compositor asks for its targets (what it holds)
// before it tells its Wayland clients of the new selection.
class ClipboardRequests final : public QAbstractNativeEventFilter {
public:
  static ClipboardRequests* shared() {
    // Never destroyed: Qt may deliver an event while statics go away.
    static ClipboardRequests* requests = new ClipboardRequests;
    return requests;
  }

  // On X11 itself a selection is read from this process at the paste: nothing to wait for.
  void clipboardSet() { selectionSet(clipboard_); }
  void primarySet() { selectionSet(primary_); }

  void whenOffered(std::chrono::milliseconds bound, std::function<void()> then) {
    if (pending_.empty() || !qApp)
      return then();
    const uint64_t id = ++lastId_;
    waiting_.emplace(id, std::move(then));
    QTimer::singleShot(bound, qApp, [this, id] {
      auto it = waiting_.find(id);
      if (it == waiting_.end())
        return;
      auto then = std::move(it->second);
      waiting_.erase(it);
      Log::line("AutoPaste", "The desktop did not take the clipboard over in time; pasting "
                             "anyway");
      then();
    });
  }

  bool nativeEventFilter(const QByteArray& type, void* message, qintptr*) override {
    if (type != "xcb_generic_event_t")
      return false;
    const auto* event = static_cast<const xcb_generic_event_t*>(message);
    if ((event->response_type & 0x7f) != XCB_SELECTION_REQUEST)
      return false;
    const auto* request = static_cast<const xcb_selection_request_event_t*>(message);
    if (request->target != targets_ || pending_.erase(request->selection) == 0 || !pending_.empty())
      return false;
    // After Qt has answered the request: the paste comes after the compositor has the targets.
    QTimer::singleShot(0, qApp, [this] {
      auto waiting = std::move(waiting_);
      waiting_.clear();
      for (auto& [id, then] : waiting)
        then();
    });
    return false;
  }

private:
  ClipboardRequests() {
    auto* x11 = qApp ? qApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    if (!x11 || !x11->display() || qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY"))
      return;
    clipboard_ = XInternAtom(x11->display(), "CLIPBOARD", False);
    primary_ = XInternAtom(x11->display(), "PRIMARY", False);
    targets_ = XInternAtom(x11->display(), "TARGETS", False);
    qApp->installNativeEventFilter(this);
  }
  void selectionSet(unsigned long selection) {
    if (selection != 0)
      pending_.insert(selection);
  }

  unsigned long clipboard_ = 0, primary_ = 0, targets_ = 0;
  std::set<unsigned long> pending_; // set, and not yet asked for its targets
  uint64_t lastId_ = 0;
  std::map<uint64_t, std::function<void()>> waiting_;
};

// The texts this process offers, with a notice when another program reads one: Qt asks the
// mime data for its bytes only when it serves a request (an X11 SelectionRequest, a Wayland
// send), and the program's own reads are marked as such.
class ClipboardReads {
public:
  static ClipboardReads& shared() {
    static ClipboardReads* reads = new ClipboardReads; // never destroyed, as above
    return *reads;
  }
  uint64_t newText() { return ++current_; }
  uint64_t current() const { return current_; }
  void whenRead(std::function<void()> then) { waiting_.push_back(std::move(then)); }
  void read(uint64_t text) {
    if (ownRead_ || text != current_ || waiting_.empty())
      return;
    auto waiting = std::move(waiting_);
    waiting_.clear();
    for (auto& then : waiting)
      then();
  }
  template <class F> auto ownRead(F read) {
    ownRead_ = true;
    auto result = read();
    ownRead_ = false;
    return result;
  }

private:
  uint64_t current_ = 0;
  bool ownRead_ = false;
  std::vector<std::function<void()>> waiting_;
};

class NoticedText final : public QMimeData {
public:
  NoticedText(const std::string& text, uint64_t id) : id_(id) {
    setText(QString::fromStdString(text));
  }

protected:
  QVariant retrieveData(const QString& type, QMetaType as) const override {
    QVariant data = QMimeData::retrieveData(type, as);
    ClipboardReads::shared().read(id_);
    return data;
  }

private:
  uint64_t id_;
};

} // namespace

void QtPasteboard::setString(const std::string& text) {
  QClipboard* clipboard = QGuiApplication::clipboard();
  if (!clipboard)
    return;
  auto* data = new NoticedText(text, ClipboardReads::shared().newText()); // the clipboard owns it
  ClipboardRequests::shared()->clipboardSet();
  clipboard->setMimeData(data, QClipboard::Clipboard);
}

void QtPasteboard::whenOffered(std::function<void()> then) {
  ClipboardRequests::shared()->whenOffered(offerBound_, std::move(then));
}

bool QtPasteboard::setPrimary(const std::string& text) {
  QClipboard* clipboard = QGuiApplication::clipboard();
  if (!clipboard || !clipboard->supportsSelection())
    return false;
  // Read by a Shift+Insert paste in place of the clipboard: its read counts as the text's.
  auto* data = new NoticedText(text, ClipboardReads::shared().current());
  ClipboardRequests::shared()->primarySet();
  clipboard->setMimeData(data, QClipboard::Selection);
  return true;
}

std::optional<std::string> QtPasteboard::string() const {
  QClipboard* clipboard = QGuiApplication::clipboard();
  const QMimeData* data = clipboard ? clipboard->mimeData(QClipboard::Clipboard) : nullptr;
  if (!data || !data->hasText())
    return std::nullopt;
  return ClipboardReads::shared().ownRead([&] { return data->text().toStdString(); });
}

void QtPasteboard::whenRead(std::function<void()> then) {
  if (!QGuiApplication::clipboard())
    return then();
  ClipboardReads::shared().whenRead(std::move(then));
}

} // namespace orv
