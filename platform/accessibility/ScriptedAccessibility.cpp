#include "platform/accessibility/ScriptedAccessibility.h"

#include "base/ManualClock.h"
#include "base/Utf8.h"

namespace orv {
namespace {

struct ScriptedElement final : AccessibilityElement {
  explicit ScriptedElement(int i) : id(i) {}
  int id;
};

// The byte offset of code point `offset`; npos when it lies past the end.
size_t byteOffset(const std::string& text, int offset) {
  if (offset < 0)
    return std::string::npos;
  size_t bytes = 0;
  int seen = 0;
  while (bytes < text.size() && seen < offset) {
    const unsigned char c = text[bytes];
    bytes += c < 0x80 ? 1 : c < 0xE0 ? 2 : c < 0xF0 ? 3 : 4;
    ++seen;
  }
  return seen == offset ? std::min(bytes, text.size()) : std::string::npos;
}

} // namespace

bool ScriptedAccessibility::isTrusted() {
  std::lock_guard lock(mutex_);
  return trusted_;
}

void ScriptedAccessibility::requestTrust() {
  std::lock_guard lock(mutex_);
  ++trustRequests_;
}

AccessibilityElementRef ScriptedAccessibility::focusedElement() {
  std::lock_guard lock(mutex_);
  if (!trusted_ || !focused_ || !fields_.count(*focused_) || fields_[*focused_].password)
    return nullptr;
  return std::make_shared<ScriptedElement>(*focused_);
}

ScriptedAccessibility::Field* ScriptedAccessibility::find(const AccessibilityElement& element) {
  if (!trusted_)
    return nullptr;
  auto it = fields_.find(idOf(element));
  return it == fields_.end() || it->second.password ? nullptr : &it->second; // never read
}

bool ScriptedAccessibility::isTextEditable(const AccessibilityElement& element) {
  std::lock_guard lock(mutex_);
  Field* f = find(element);
  return f && f->editable;
}

std::optional<std::string> ScriptedAccessibility::text(const AccessibilityElement& element) {
  delayRead();
  std::lock_guard lock(mutex_);
  Field* f = find(element);
  return f ? std::optional(f->text) : std::nullopt;
}

bool ScriptedAccessibility::deleteText(const AccessibilityElement& element, int start, int end) {
  std::lock_guard lock(mutex_);
  Field* f = find(element);
  if (!f || !f->editable || f->refuseEdits)
    return false;
  const size_t from = byteOffset(f->text, start), to = byteOffset(f->text, end);
  if (from == std::string::npos || to == std::string::npos || from > to)
    return false;
  f->text.erase(from, to - from);
  edits_.push_back("delete " + std::to_string(start) + " " + std::to_string(end));
  return true;
}

bool ScriptedAccessibility::insertText(const AccessibilityElement& element, int position,
                                       const std::string& text) {
  std::lock_guard lock(mutex_);
  Field* f = find(element);
  if (!f || !f->editable || f->refuseEdits)
    return false;
  const size_t at = byteOffset(f->text, position);
  if (at == std::string::npos)
    return false;
  f->text.insert(at, text);
  edits_.push_back("insert " + std::to_string(position) + " " + text);
  return true;
}

bool ScriptedAccessibility::setCaretOffset(const AccessibilityElement& element, int offset) {
  std::lock_guard lock(mutex_);
  Field* f = find(element);
  if (!f || offset < 0 || size_t(offset) > Utf8::codePointCount(f->text))
    return false;
  f->caret = offset;
  edits_.push_back("caret " + std::to_string(offset));
  return true;
}

void ScriptedAccessibility::setTrusted(bool trusted) {
  std::lock_guard lock(mutex_);
  trusted_ = trusted;
}

int ScriptedAccessibility::addField(Field field, bool focus) {
  std::lock_guard lock(mutex_);
  const int id = next_++;
  fields_[id] = std::move(field);
  if (focus)
    focused_ = id;
  return id;
}

void ScriptedAccessibility::focus(std::optional<int> id) {
  std::lock_guard lock(mutex_);
  focused_ = id;
}

void ScriptedAccessibility::removeField(int id) {
  std::lock_guard lock(mutex_);
  fields_.erase(id);
}

ScriptedAccessibility::Field ScriptedAccessibility::field(int id) const {
  std::lock_guard lock(mutex_);
  auto it = fields_.find(id);
  return it == fields_.end() ? Field{} : it->second;
}

ScriptedAccessibility::Field& ScriptedAccessibility::edit(int id) {
  return fields_.at(id);
}

int ScriptedAccessibility::idOf(const AccessibilityElement& element) {
  auto* scripted = dynamic_cast<const ScriptedElement*>(&element);
  return scripted ? scripted->id : 0;
}

AccessibilityElementRef ScriptedAccessibility::elementOf(int id) {
  return std::make_shared<ScriptedElement>(id);
}

int ScriptedAccessibility::trustRequests() const {
  std::lock_guard lock(mutex_);
  return trustRequests_;
}

// The clock runs outside the lock: its due work may read this double too.
void ScriptedAccessibility::delayRead() {
  ManualClock* clock;
  Duration latency;
  {
    std::lock_guard lock(mutex_);
    ++readCount_;
    clock = clock_;
    latency = latency_;
  }
  if (clock)
    clock->advance(latency);
}

const ScriptedAccessibility::Node*
ScriptedAccessibility::readNode(const AccessibilityElement& element) {
  if (!trusted_)
    return nullptr;
  auto it = nodes_.find(idOf(element));
  return it == nodes_.end() || it->second.unreadable ? nullptr : &it->second;
}

AccessibilityElementRef ScriptedAccessibility::focusedWindow(int processIdentifier) {
  delayRead();
  std::lock_guard lock(mutex_);
  auto it = focusedWindows_.find(processIdentifier);
  if (!trusted_ || it == focusedWindows_.end())
    return nullptr;
  return std::make_shared<ScriptedElement>(it->second);
}

AccessibilityRole ScriptedAccessibility::role(const AccessibilityElement& element) {
  delayRead();
  std::lock_guard lock(mutex_);
  if (auto field = fields_.find(idOf(element)); trusted_ && field != fields_.end())
    return field->second.password ? AccessibilityRole::passwordText : AccessibilityRole::text;
  const Node* n = readNode(element);
  return n ? n->role : AccessibilityRole::other;
}

std::vector<AccessibilityElementRef>
ScriptedAccessibility::children(const AccessibilityElement& element, size_t limit) {
  delayRead();
  std::lock_guard lock(mutex_);
  std::vector<AccessibilityElementRef> out;
  if (const Node* n = readNode(element))
    for (size_t i = 0; i < n->children.size() && i < limit; ++i)
      out.push_back(std::make_shared<ScriptedElement>(n->children[i]));
  return out;
}

std::optional<std::string> ScriptedAccessibility::name(const AccessibilityElement& element) {
  delayRead();
  std::lock_guard lock(mutex_);
  const Node* n = readNode(element);
  return n ? n->name : std::nullopt;
}

std::optional<std::string>
ScriptedAccessibility::documentAttribute(const AccessibilityElement& element,
                                         const std::string& attribute) {
  delayRead();
  std::lock_guard lock(mutex_);
  const Node* n = readNode(element);
  if (!n)
    return std::nullopt;
  auto it = n->documentAttributes.find(attribute);
  return it == n->documentAttributes.end() ? std::nullopt : std::optional(it->second);
}

std::vector<AccessibilityElementRef>
ScriptedAccessibility::applicationWindows(int processIdentifier) {
  delayRead();
  std::lock_guard lock(mutex_);
  std::vector<AccessibilityElementRef> out;
  auto it = applicationWindows_.find(processIdentifier);
  if (trusted_ && it != applicationWindows_.end())
    for (int window : it->second)
      out.push_back(std::make_shared<ScriptedElement>(window));
  return out;
}

std::optional<std::string> ScriptedAccessibility::description(const AccessibilityElement& element) {
  delayRead();
  std::lock_guard lock(mutex_);
  const Node* n = readNode(element);
  return n ? n->description : std::nullopt;
}

std::optional<std::string>
ScriptedAccessibility::identityHash(const AccessibilityElement& element) {
  return std::to_string(idOf(element));
}

void ScriptedAccessibility::setApplicationWindows(int processIdentifier, std::vector<int> windows) {
  std::lock_guard lock(mutex_);
  applicationWindows_[processIdentifier] = std::move(windows);
}

AccessibilityElementRef ScriptedAccessibility::focusedUIElement() {
  delayRead();
  std::lock_guard lock(mutex_);
  if (!trusted_ || !focused_ || !fields_.count(*focused_))
    return nullptr;
  return std::make_shared<ScriptedElement>(*focused_);
}

std::optional<int> ScriptedAccessibility::processIdentifier(const AccessibilityElement& element) {
  delayRead();
  std::lock_guard lock(mutex_);
  auto it = fields_.find(idOf(element));
  if (!trusted_ || it == fields_.end())
    return std::nullopt;
  return it->second.processIdentifier;
}

std::optional<std::int64_t>
ScriptedAccessibility::characterCount(const AccessibilityElement& element) {
  delayRead();
  std::lock_guard lock(mutex_);
  Field* f = find(element);
  if (!f || f->noCharacterCount)
    return std::nullopt;
  return std::int64_t(Utf8::codePointCount(f->text));
}

std::optional<std::string> ScriptedAccessibility::textRange(const AccessibilityElement& element,
                                                            std::int64_t start, std::int64_t end) {
  delayRead();
  std::lock_guard lock(mutex_);
  Field* f = find(element);
  if (!f || f->rangeReadFails)
    return std::nullopt;
  const size_t from = byteOffset(f->text, int(start)), to = byteOffset(f->text, int(end));
  if (from == std::string::npos || to == std::string::npos || from > to)
    return std::nullopt;
  return f->text.substr(from, to - from);
}

std::optional<Accessibility::Selection>
ScriptedAccessibility::selection(const AccessibilityElement& element) {
  delayRead();
  std::lock_guard lock(mutex_);
  Field* f = find(element);
  if (!f || f->noSelection)
    return std::nullopt;
  return f->selection.value_or(Selection{f->caret, 0});
}

bool ScriptedAccessibility::withRequestTimeout(std::chrono::milliseconds requestTimeout,
                                               const std::function<void()>& reads) {
  std::optional<std::chrono::milliseconds> before;
  {
    std::lock_guard lock(mutex_);
    before = requestTimeout_;
    requestTimeout_ = requestTimeout;
    requestTimeouts_.push_back(requestTimeout);
  }
  reads();
  std::lock_guard lock(mutex_);
  requestTimeout_ = before;
  return true;
}

int ScriptedAccessibility::addNode(Node node, int parent) {
  std::lock_guard lock(mutex_);
  const int id = next_++;
  nodes_[id] = std::move(node);
  if (parent != 0)
    nodes_.at(parent).children.push_back(id);
  return id;
}

ScriptedAccessibility::Node& ScriptedAccessibility::node(int id) {
  return nodes_.at(id);
}

void ScriptedAccessibility::setFocusedWindow(int processIdentifier, std::optional<int> window) {
  std::lock_guard lock(mutex_);
  if (window)
    focusedWindows_[processIdentifier] = *window;
  else
    focusedWindows_.erase(processIdentifier);
}

void ScriptedAccessibility::setReadLatency(ManualClock* clock, Duration latency) {
  std::lock_guard lock(mutex_);
  clock_ = clock;
  latency_ = latency;
}

int ScriptedAccessibility::readCount() const {
  std::lock_guard lock(mutex_);
  return readCount_;
}

std::optional<std::chrono::milliseconds> ScriptedAccessibility::requestTimeout() const {
  std::lock_guard lock(mutex_);
  return requestTimeout_;
}

std::vector<std::chrono::milliseconds> ScriptedAccessibility::requestTimeouts() const {
  std::lock_guard lock(mutex_);
  return requestTimeouts_;
}

std::vector<std::string> ScriptedAccessibility::edits() const {
  std::lock_guard lock(mutex_);
  return edits_;
}

} // namespace orv
