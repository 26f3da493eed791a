#include "platform/accessibility/DbusAccessibility.h"

#include "platform/accessibility/AccessibilityBus.h"
#include "platform/accessibility/AtspiAccessibility.h"
#include "platform/accessibility/AtspiRoles.h"

#include <atspi/atspi-constants.h>
#include <gio/gio.h>

#include <deque>
#include <unistd.h>

namespace orv {

struct DbusAccessibility::Element final : AccessibilityElement {
  Element(std::string n, std::string p) : busName(std::move(n)), path(std::move(p)) {}
  std::string busName, path;
};

namespace {

constexpr int kMostFocusVisits = 4000; // a focused field deeper than this is not looked for
constexpr const char* kAccessible = "org.a11y.atspi.Accessible";
constexpr const char* kText = "org.a11y.atspi.Text";
constexpr const char* kEditableText = "org.a11y.atspi.EditableText";

// The time-out of withRequestTimeout on this thread; none outside it.
thread_local std::optional<int> threadTimeoutMs;

using Element = DbusAccessibility::Element;
using ElementPtr = std::shared_ptr<Element>;

const Element* elementOf(const AccessibilityElement& element) {
  return dynamic_cast<const Element*>(&element);
}

// One request: the reply (to unref) or nullptr on any failure.
GVariant* request(GDBusConnection* bus, const std::string& name, const std::string& path,
                  const char* interface, const char* method, GVariant* parameters,
                  const char* replyType, int timeoutMs) {
  if (!bus) {
    if (parameters)
      g_variant_unref(g_variant_ref_sink(parameters));
    return nullptr;
  }
  GError* error = nullptr;
  GVariant* reply =
      g_dbus_connection_call_sync(bus, name.c_str(), path.c_str(), interface, method, parameters,
                                  replyType ? G_VARIANT_TYPE(replyType) : nullptr,
                                  G_DBUS_CALL_FLAGS_NO_AUTO_START, timeoutMs, nullptr, &error);
  g_clear_error(&error);
  return reply;
}

// A property's value (to unref) or nullptr.
GVariant* property(GDBusConnection* bus, const Element& e, const char* interface, const char* name,
                   int timeoutMs) {
  GVariant* reply = request(bus, e.busName, e.path, "org.freedesktop.DBus.Properties", "Get",
                            g_variant_new("(ss)", interface, name), "(v)", timeoutMs);
  if (!reply)
    return nullptr;
  GVariant* value = nullptr;
  g_variant_get(reply, "(v)", &value);
  g_variant_unref(reply);
  return value;
}

std::vector<ElementPtr> childrenOf(GDBusConnection* bus, const Element& e, size_t limit,
                                   int timeoutMs) {
  std::vector<ElementPtr> out;
  GVariant* reply =
      request(bus, e.busName, e.path, kAccessible, "GetChildren", nullptr, "(a(so))", timeoutMs);
  if (!reply)
    return out;
  GVariantIter* iter = nullptr;
  g_variant_get(reply, "(a(so))", &iter);
  const gchar* name = nullptr;
  const gchar* path = nullptr;
  while (out.size() < limit && g_variant_iter_next(iter, "(&s&o)", &name, &path))
    if (std::string(path) != "/org/a11y/atspi/null")
      out.push_back(std::make_shared<Element>(name, path));
  g_variant_iter_free(iter);
  g_variant_unref(reply);
  return out;
}

std::uint64_t statesOf(GDBusConnection* bus, const Element& e, int timeoutMs) {
  GVariant* reply =
      request(bus, e.busName, e.path, kAccessible, "GetState", nullptr, "(au)", timeoutMs);
  if (!reply)
    return 0;
  GVariantIter* iter = nullptr;
  g_variant_get(reply, "(au)", &iter);
  std::uint64_t states = 0;
  guint32 word = 0;
  for (int i = 0; i < 2 && g_variant_iter_next(iter, "u", &word); ++i)
    states |= std::uint64_t(word) << (32 * i);
  g_variant_iter_free(iter);
  g_variant_unref(reply);
  return states;
}

bool has(std::uint64_t states, AtspiStateType state) {
  return (states >> unsigned(state)) & 1u;
}

std::optional<guint32> roleOf(GDBusConnection* bus, const Element& e, int timeoutMs) {
  GVariant* reply =
      request(bus, e.busName, e.path, kAccessible, "GetRole", nullptr, "(u)", timeoutMs);
  if (!reply)
    return std::nullopt;
  guint32 role = 0;
  g_variant_get(reply, "(u)", &role);
  g_variant_unref(reply);
  return role;
}

bool isPassword(GDBusConnection* bus, const Element& e, int timeoutMs) {
  return roleOf(bus, e, timeoutMs) == guint32(ATSPI_ROLE_PASSWORD_TEXT);
}

std::optional<int> processOf(GDBusConnection* bus, const std::string& busName, int timeoutMs) {
  GVariant* reply = request(bus, "org.freedesktop.DBus", "/org/freedesktop/DBus",
                            "org.freedesktop.DBus", "GetConnectionUnixProcessID",
                            g_variant_new("(s)", busName.c_str()), "(u)", timeoutMs);
  if (!reply)
    return std::nullopt;
  guint32 pid = 0;
  g_variant_get(reply, "(u)", &pid);
  g_variant_unref(reply);
  return int(pid);
}

std::optional<std::int64_t> intProperty(GDBusConnection* bus, const Element& e,
                                        const char* interface, const char* name, int timeoutMs) {
  GVariant* value = property(bus, e, interface, name, timeoutMs);
  if (!value)
    return std::nullopt;
  std::optional<std::int64_t> out;
  if (g_variant_is_of_type(value, G_VARIANT_TYPE_INT32))
    out = g_variant_get_int32(value);
  g_variant_unref(value);
  return out;
}

bool boolReply(GVariant* reply) {
  if (!reply)
    return false;
  gboolean done = FALSE;
  if (g_variant_is_of_type(reply, G_VARIANT_TYPE("(b)")))
    g_variant_get(reply, "(b)", &done);
  g_variant_unref(reply);
  return done;
}

std::optional<std::string> stringReply(GVariant* reply) {
  if (!reply)
    return std::nullopt;
  const gchar* value = nullptr;
  g_variant_get(reply, "(&s)", &value);
  std::string out = value ? value : "";
  g_variant_unref(reply);
  return out;
}

// The registry's application whose bus name has `pid`; else (pid 0) one with an active window.
// This process's own is never asked: its accessibility answers on the thread that may be
// asking (the main thread), so the request could only time out.
ElementPtr applicationOf(GDBusConnection* bus, int pid, int timeoutMs) {
  const Element registry{"org.a11y.atspi.Registry", "/org/a11y/atspi/accessible/root"};
  const int self = int(::getpid());
  if (pid == self)
    return nullptr;
  for (ElementPtr& app : childrenOf(bus, registry, SIZE_MAX, timeoutMs)) {
    const auto process = processOf(bus, app->busName, timeoutMs);
    if (pid > 0) {
      if (process == pid)
        return app;
      continue;
    }
    if (process == self)
      continue;
    for (const ElementPtr& window : childrenOf(bus, *app, SIZE_MAX, timeoutMs))
      if (has(statesOf(bus, *window, timeoutMs), ATSPI_STATE_ACTIVE))
        return app;
  }
  return nullptr;
}

// The application's top-level element with the ACTIVE state: a frame or window first, else any
// other (a dialog; a plain Qt widget window is a filler).
ElementPtr activeWindowOf(GDBusConnection* bus, const Element& app, int timeoutMs) {
  ElementPtr other;
  for (ElementPtr& window : childrenOf(bus, app, SIZE_MAX, timeoutMs)) {
    if (!has(statesOf(bus, *window, timeoutMs), ATSPI_STATE_ACTIVE))
      continue;
    const auto role = roleOf(bus, *window, timeoutMs);
    if (role == guint32(ATSPI_ROLE_FRAME) || role == guint32(ATSPI_ROLE_WINDOW))
      return window;
    if (!other)
      other = window;
  }
  return other;
}

// The focused element below `root`, walked breadth first through showing elements.
ElementPtr focusedBelow(GDBusConnection* bus, ElementPtr root, int timeoutMs) {
  std::deque<ElementPtr> queue{std::move(root)};
  for (int visits = 0; visits < kMostFocusVisits && !queue.empty(); ++visits) {
    ElementPtr e = std::move(queue.front());
    queue.pop_front();
    const std::uint64_t states = statesOf(bus, *e, timeoutMs);
    if (has(states, ATSPI_STATE_FOCUSED))
      return e;
    if (visits > 0 && !has(states, ATSPI_STATE_SHOWING))
      continue;
    for (ElementPtr& child : childrenOf(bus, *e, SIZE_MAX, timeoutMs))
      queue.push_back(std::move(child));
  }
  return nullptr;
}

} // namespace

DbusAccessibility::DbusAccessibility(Options options) : options_(std::move(options)) {}

DbusAccessibility::~DbusAccessibility() {
  if (bus_)
    g_object_unref(bus_);
}

GDBusConnection* DbusAccessibility::bus() {
  std::lock_guard lock(mutex_);
  if (bus_)
    return bus_;
  const int timeoutMs = int(options_.requestTimeout.count());
  if (AccessibilityBus::enabled(timeoutMs) != true)
    return nullptr; // asked again next time: the bus may be turned on later
  auto address = AccessibilityBus::address(timeoutMs);
  if (!address)
    return nullptr;
  GError* error = nullptr;
  bus_ = g_dbus_connection_new_for_address_sync(
      address->c_str(),
      GDBusConnectionFlags(G_DBUS_CONNECTION_FLAGS_AUTHENTICATION_CLIENT |
                           G_DBUS_CONNECTION_FLAGS_MESSAGE_BUS_CONNECTION),
      nullptr, nullptr, &error);
  g_clear_error(&error);
  return bus_;
}

int DbusAccessibility::timeoutMs() const {
  return threadTimeoutMs.value_or(int(options_.requestTimeout.count()));
}

bool DbusAccessibility::isTrusted() {
  std::call_once(xtestChecked_, [this] { xtest_ = AtspiAccessibility::hasXTest(); });
  return xtest_ && AccessibilityBus::enabled(timeoutMs()).value_or(false);
}

void DbusAccessibility::requestTrust() {
  AccessibilityBus::enable(timeoutMs());
}

AccessibilityElementRef DbusAccessibility::focusedObject(bool withPassword) {
  const int pid = options_.frontProcess ? options_.frontProcess() : 0;
  if (pid == int(::getpid()))
    return nullptr; // this process's own windows are never looked into
  GDBusConnection* connection = bus();
  const int bound = timeoutMs();
  ElementPtr app = applicationOf(connection, pid, bound);
  ElementPtr window = app ? activeWindowOf(connection, *app, bound) : nullptr;
  ElementPtr focused = window ? focusedBelow(connection, window, bound) : nullptr;
  if (!focused || (!withPassword && isPassword(connection, *focused, bound)))
    return nullptr;
  return focused;
}

std::optional<int> DbusAccessibility::activeApplicationProcess() {
  GDBusConnection* connection = bus();
  if (!connection)
    return std::nullopt;
  const int bound = timeoutMs();
  ElementPtr app = applicationOf(connection, 0, bound);
  if (!app)
    return std::nullopt;
  const auto pid = processOf(connection, app->busName, bound);
  return pid && *pid > 0 ? pid : std::nullopt;
}

AccessibilityElementRef DbusAccessibility::focusedElement() {
  return focusedObject(false);
}

AccessibilityElementRef DbusAccessibility::focusedUIElement() {
  return focusedObject(true);
}

AccessibilityElementRef DbusAccessibility::focusedWindow(int processIdentifier) {
  if (processIdentifier <= 0 || processIdentifier == int(::getpid()))
    return nullptr;
  GDBusConnection* connection = bus();
  ElementPtr app = applicationOf(connection, processIdentifier, timeoutMs());
  return app ? activeWindowOf(connection, *app, timeoutMs()) : nullptr;
}

bool DbusAccessibility::isTextEditable(const AccessibilityElement& element) {
  const Element* e = elementOf(element);
  if (!e)
    return false;
  GDBusConnection* connection = bus();
  GVariant* interfaces = request(connection, e->busName, e->path, kAccessible, "GetInterfaces",
                                 nullptr, "(as)", timeoutMs());
  if (!interfaces)
    return false;
  GVariantIter* iter = nullptr;
  g_variant_get(interfaces, "(as)", &iter);
  bool editable = false;
  const gchar* name = nullptr;
  while (g_variant_iter_next(iter, "&s", &name))
    editable = editable || std::string(name) == kEditableText;
  g_variant_iter_free(iter);
  g_variant_unref(interfaces);
  return editable && has(statesOf(connection, *e, timeoutMs()), ATSPI_STATE_EDITABLE) &&
         !isPassword(connection, *e, timeoutMs());
}

std::optional<std::string> DbusAccessibility::text(const AccessibilityElement& element) {
  const Element* e = elementOf(element);
  if (!e)
    return std::nullopt;
  GDBusConnection* connection = bus();
  if (isPassword(connection, *e, timeoutMs()))
    return std::nullopt;
  auto count = intProperty(connection, *e, kText, "CharacterCount", timeoutMs());
  if (!count)
    return std::nullopt;
  return stringReply(request(connection, e->busName, e->path, kText, "GetText",
                             g_variant_new("(ii)", 0, gint32(*count)), "(s)", timeoutMs()));
}

std::optional<std::int64_t> DbusAccessibility::characterCount(const AccessibilityElement& element) {
  const Element* e = elementOf(element);
  if (!e || isPassword(bus(), *e, timeoutMs()))
    return std::nullopt;
  return intProperty(bus(), *e, kText, "CharacterCount", timeoutMs());
}

std::optional<std::string> DbusAccessibility::textRange(const AccessibilityElement& element,
                                                        std::int64_t start, std::int64_t end) {
  const Element* e = elementOf(element);
  if (!e || isPassword(bus(), *e, timeoutMs()))
    return std::nullopt;
  return stringReply(request(bus(), e->busName, e->path, kText, "GetText",
                             g_variant_new("(ii)", gint32(start), gint32(end)), "(s)",
                             timeoutMs()));
}

std::optional<Accessibility::Selection>
DbusAccessibility::selection(const AccessibilityElement& element) {
  const Element* e = elementOf(element);
  if (!e || isPassword(bus(), *e, timeoutMs()))
    return std::nullopt;
  GVariant* count =
      request(bus(), e->busName, e->path, kText, "GetNSelections", nullptr, "(i)", timeoutMs());
  gint32 selections = 0;
  if (count) {
    g_variant_get(count, "(i)", &selections);
    g_variant_unref(count);
  }
  if (selections > 0)
    if (GVariant* range = request(bus(), e->busName, e->path, kText, "GetSelection",
                                  g_variant_new("(i)", 0), "(ii)", timeoutMs())) {
      gint32 start = 0, end = 0;
      g_variant_get(range, "(ii)", &start, &end);
      g_variant_unref(range);
      return Selection{start, end - start};
    }
  auto caret = intProperty(bus(), *e, kText, "CaretOffset", timeoutMs());
  if (!caret)
    return std::nullopt;
  return Selection{*caret, 0};
}

bool DbusAccessibility::deleteText(const AccessibilityElement& element, int start, int end) {
  const Element* e = elementOf(element);
  if (!e || isPassword(bus(), *e, timeoutMs()))
    return false;
  return boolReply(request(bus(), e->busName, e->path, kEditableText, "DeleteText",
                           g_variant_new("(ii)", start, end), "(b)", timeoutMs()));
}

bool DbusAccessibility::insertText(const AccessibilityElement& element, int position,
                                   const std::string& text) {
  const Element* e = elementOf(element);
  if (!e || isPassword(bus(), *e, timeoutMs()))
    return false;
  return boolReply(request(bus(), e->busName, e->path, kEditableText, "InsertText",
                           g_variant_new("(isi)", position, text.c_str(), gint32(text.size())),
                           "(b)", timeoutMs()));
}

bool DbusAccessibility::setCaretOffset(const AccessibilityElement& element, int offset) {
  const Element* e = elementOf(element);
  if (!e)
    return false;
  return boolReply(request(bus(), e->busName, e->path, kText, "SetCaretOffset",
                           g_variant_new("(i)", offset), "(b)", timeoutMs()));
}

std::optional<int> DbusAccessibility::processIdentifier(const AccessibilityElement& element) {
  const Element* e = elementOf(element);
  if (!e)
    return std::nullopt;
  return processOf(bus(), e->busName, timeoutMs());
}

AccessibilityRole DbusAccessibility::role(const AccessibilityElement& element) {
  const Element* e = elementOf(element);
  auto role = e ? roleOf(bus(), *e, timeoutMs()) : std::nullopt;
  return role ? roleFromAtspi(*role) : AccessibilityRole::other;
}

std::vector<AccessibilityElementRef>
DbusAccessibility::children(const AccessibilityElement& element, size_t limit) {
  const Element* e = elementOf(element);
  if (!e)
    return {};
  auto found = childrenOf(bus(), *e, limit, timeoutMs());
  return {found.begin(), found.end()};
}

std::optional<std::string> DbusAccessibility::name(const AccessibilityElement& element) {
  return stringProperty(element, "Name");
}

std::optional<std::string> DbusAccessibility::description(const AccessibilityElement& element) {
  return stringProperty(element, "Description");
}

std::optional<std::string> DbusAccessibility::stringProperty(const AccessibilityElement& element,
                                                             const char* propertyName) {
  const Element* e = elementOf(element);
  if (!e)
    return std::nullopt;
  GVariant* value = property(bus(), *e, kAccessible, propertyName, timeoutMs());
  if (!value)
    return std::nullopt;
  std::optional<std::string> out;
  if (g_variant_is_of_type(value, G_VARIANT_TYPE_STRING))
    out = g_variant_get_string(value, nullptr);
  g_variant_unref(value);
  return out;
}

std::optional<std::string> DbusAccessibility::identityHash(const AccessibilityElement& element) {
  const Element* e = elementOf(element);
  if (!e)
    return std::nullopt;
  // FNV-1a over the bus name and the path: the same element gives the same digits in every
  // process, and the bus name's ":" never reaches the text.
  std::uint64_t hash = 14695981039346656037ull;
  for (const std::string* part : {&e->busName, &e->path}) {
    for (unsigned char c : *part)
      hash = (hash ^ c) * 1099511628211ull;
    hash = (hash ^ 0xffu) * 1099511628211ull; // a separator no name or path holds
  }
  return std::to_string(hash);
}

std::vector<AccessibilityElementRef> DbusAccessibility::applicationWindows(int processIdentifier) {
  if (processIdentifier <= 0 || processIdentifier == int(::getpid()))
    return {};
  GDBusConnection* connection = bus();
  ElementPtr app = applicationOf(connection, processIdentifier, timeoutMs());
  std::vector<AccessibilityElementRef> windows;
  if (!app)
    return windows;
  // An application's children are its top-level windows: frames, windows and dialogs, and the
  // fillers that plain Qt widget windows report.
  for (ElementPtr& window : childrenOf(connection, *app, SIZE_MAX, timeoutMs()))
    windows.push_back(std::move(window));
  return windows;
}

std::optional<std::string> DbusAccessibility::documentAttribute(const AccessibilityElement& element,
                                                                const std::string& attribute) {
  const Element* e = elementOf(element);
  if (!e)
    return std::nullopt;
  auto value = stringReply(request(bus(), e->busName, e->path, "org.a11y.atspi.Document",
                                   "GetAttributeValue", g_variant_new("(s)", attribute.c_str()),
                                   "(s)", timeoutMs()));
  if (value && value->empty())
    return std::nullopt;
  return value;
}

bool DbusAccessibility::withRequestTimeout(std::chrono::milliseconds requestTimeout,
                                           const std::function<void()>& reads) {
  const std::optional<int> before = threadTimeoutMs;
  threadTimeoutMs = int(requestTimeout.count());
  reads();
  threadTimeoutMs = before;
  return true;
}

} // namespace orv
