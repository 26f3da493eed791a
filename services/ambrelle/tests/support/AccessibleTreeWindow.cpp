// An application whose accessible tree is given on its command line, exported over the
// accessibility bus like any toolkit's, with one X window (WM_CLASS, title, _NET_WM_PID) so that
// the desktop lists it:
//   orv_accessible_tree_window INSTANCE CLASS TREE
// TREE is a JSON array of top-level nodes (the window's title is the first one's name). A node:
//   "role"        an ATK role name: "frame", "document web", "tool bar", "panel", "entry",
//                 "password text", "push button"...
//   "name", "description"
//   "url"         the node is a document whose "DocURL" is this
//   "text"        the node is a text field; "caret" or "selection": [start, end] in code points
//   "focused"     the node has the focus
//   "active"      (top-level nodes) the window is active; the first one is unless told otherwise
//   "children"    the nodes inside it
// Prints the X window's id once the tree is exported and the window mapped; runs until killed.
#include <nlohmann/json.hpp>

#include <atk-bridge.h>
#include <atk/atk.h>
#include <glib-unix.h>

#include "platform/workspace/tests/support/MappedTestWindow.h"

#include <cstdio>
#include <string>

namespace {

// Every node: role, name and description as ATK keeps them, its children and its states.
struct TreeNode {
  AtkObject parent;
  GPtrArray* children;
  gboolean focused;
  gboolean active;
};
struct TreeNodeClass {
  AtkObjectClass parentClass;
};

// A text field, with offsets in code points as AT-SPI counts them.
struct TreeText {
  TreeNode parent;
  gchar* text;
  gint caret;
  gint selectionStart; // -1: none
  gint selectionEnd;
};
struct TreeTextClass {
  TreeNodeClass parentClass;
};

// A page: its address answers the document attribute "DocURL".
struct TreeDocument {
  TreeNode parent;
  gchar* url;
  AtkAttributeSet* attributes;
};
struct TreeDocumentClass {
  TreeNodeClass parentClass;
};

GType tree_node_get_type();
GType tree_text_get_type();
GType tree_document_get_type();
void tree_text_iface_init(AtkTextIface* iface);
void tree_document_iface_init(AtkDocumentIface* iface);

G_DEFINE_TYPE(TreeNode, tree_node, ATK_TYPE_OBJECT)
G_DEFINE_TYPE_WITH_CODE(TreeText, tree_text, tree_node_get_type(),
                        G_IMPLEMENT_INTERFACE(ATK_TYPE_TEXT, tree_text_iface_init))
G_DEFINE_TYPE_WITH_CODE(TreeDocument, tree_document, tree_node_get_type(),
                        G_IMPLEMENT_INTERFACE(ATK_TYPE_DOCUMENT, tree_document_iface_init))

TreeNode* asNode(gpointer object) {
  return G_TYPE_CHECK_INSTANCE_CAST(object, tree_node_get_type(), TreeNode);
}
TreeText* asText(gpointer object) {
  return G_TYPE_CHECK_INSTANCE_CAST(object, tree_text_get_type(), TreeText);
}
TreeDocument* asDocument(gpointer object) {
  return G_TYPE_CHECK_INSTANCE_CAST(object, tree_document_get_type(), TreeDocument);
}

gint nodeChildCount(AtkObject* object) {
  return gint(asNode(object)->children->len);
}

AtkObject* nodeRefChild(AtkObject* object, gint index) {
  GPtrArray* children = asNode(object)->children;
  if (index < 0 || guint(index) >= children->len)
    return nullptr;
  return ATK_OBJECT(g_object_ref(g_ptr_array_index(children, index)));
}

gint nodeIndexInParent(AtkObject* object) {
  AtkObject* parent = atk_object_get_parent(object);
  if (!parent || !G_TYPE_CHECK_INSTANCE_TYPE(parent, tree_node_get_type()))
    return 0;
  guint index = 0;
  return g_ptr_array_find(asNode(parent)->children, object, &index) ? gint(index) : -1;
}

AtkStateSet* nodeRefStateSet(AtkObject* object) {
  TreeNode* node = asNode(object);
  AtkStateSet* states = atk_state_set_new();
  for (AtkStateType state :
       {ATK_STATE_ENABLED, ATK_STATE_SENSITIVE, ATK_STATE_VISIBLE, ATK_STATE_SHOWING})
    atk_state_set_add_state(states, state);
  if (node->focused) {
    atk_state_set_add_state(states, ATK_STATE_FOCUSABLE);
    atk_state_set_add_state(states, ATK_STATE_FOCUSED);
  }
  if (node->active)
    atk_state_set_add_state(states, ATK_STATE_ACTIVE);
  if (G_TYPE_CHECK_INSTANCE_TYPE(object, tree_text_get_type()))
    atk_state_set_add_state(states, ATK_STATE_EDITABLE);
  return states;
}

void tree_node_init(TreeNode* node) {
  node->children = g_ptr_array_new_with_free_func(g_object_unref);
}

void tree_node_class_init(TreeNodeClass* klass) {
  AtkObjectClass* atk = ATK_OBJECT_CLASS(klass);
  atk->get_n_children = nodeChildCount;
  atk->ref_child = nodeRefChild;
  atk->get_index_in_parent = nodeIndexInParent;
  atk->ref_state_set = nodeRefStateSet;
}

// The text between two code point offsets; an end of -1 is the end of the text.
gchar* textGetText(AtkText* object, gint start, gint end) {
  const gchar* text = asText(object)->text;
  const glong count = g_utf8_strlen(text, -1);
  if (end < 0 || end > count)
    end = gint(count);
  start = CLAMP(start, 0, end);
  const gchar* from = g_utf8_offset_to_pointer(text, start);
  return g_strndup(from, gsize(g_utf8_offset_to_pointer(text, end) - from));
}

gint textCharacterCount(AtkText* object) {
  return gint(g_utf8_strlen(asText(object)->text, -1));
}

gint textCaretOffset(AtkText* object) {
  return asText(object)->caret;
}

gint textSelectionCount(AtkText* object) {
  return asText(object)->selectionStart >= 0 ? 1 : 0;
}

gchar* textSelection(AtkText* object, gint index, gint* start, gint* end) {
  TreeText* field = asText(object);
  if (index != 0 || field->selectionStart < 0) {
    *start = *end = 0;
    return nullptr;
  }
  *start = field->selectionStart;
  *end = field->selectionEnd;
  return textGetText(object, *start, *end);
}

void tree_text_iface_init(AtkTextIface* iface) {
  iface->get_text = textGetText;
  iface->get_character_count = textCharacterCount;
  iface->get_caret_offset = textCaretOffset;
  iface->get_n_selections = textSelectionCount;
  iface->get_selection = textSelection;
}

void tree_text_init(TreeText* field) {
  field->text = g_strdup("");
  field->selectionStart = field->selectionEnd = -1;
}

void tree_text_class_init(TreeTextClass*) {}

const gchar* documentAttributeValue(AtkDocument* object, const gchar* name) {
  return g_strcmp0(name, "DocURL") == 0 ? asDocument(object)->url : nullptr;
}

AtkAttributeSet* documentAttributes(AtkDocument* object) {
  return asDocument(object)->attributes;
}

void tree_document_iface_init(AtkDocumentIface* iface) {
  iface->get_document_attribute_value = documentAttributeValue;
  iface->get_document_attributes = documentAttributes;
}

void tree_document_init(TreeDocument*) {}

void tree_document_class_init(TreeDocumentClass*) {}

// Builds a node and everything inside it.
AtkObject* buildNode(const nlohmann::json& spec, AtkObject* parent, bool active) {
  AtkObject* object = nullptr;
  if (spec.contains("url")) {
    TreeDocument* document = asDocument(g_object_new(tree_document_get_type(), nullptr));
    document->url = g_strdup(spec["url"].get<std::string>().c_str());
    auto* attribute = static_cast<AtkAttribute*>(g_malloc(sizeof(AtkAttribute)));
    attribute->name = g_strdup("DocURL");
    attribute->value = g_strdup(document->url);
    document->attributes = g_slist_append(nullptr, attribute);
    object = ATK_OBJECT(document);
  } else if (spec.contains("text")) {
    TreeText* field = asText(g_object_new(tree_text_get_type(), nullptr));
    g_free(field->text);
    field->text = g_strdup(spec["text"].get<std::string>().c_str());
    field->caret = spec.value("caret", 0);
    if (spec.contains("selection")) {
      field->selectionStart = spec["selection"][0].get<int>();
      field->selectionEnd = spec["selection"][1].get<int>();
    }
    object = ATK_OBJECT(field);
  } else {
    object = ATK_OBJECT(g_object_new(tree_node_get_type(), nullptr));
  }
  atk_object_set_role(object, atk_role_for_name(spec.value("role", "panel").c_str()));
  atk_object_set_name(object, spec.value("name", "").c_str());
  atk_object_set_description(object, spec.value("description", "").c_str());
  TreeNode* node = asNode(object);
  node->focused = spec.value("focused", false);
  node->active = spec.value("active", active);
  if (parent)
    atk_object_set_parent(object, parent);
  for (const auto& child : spec.value("children", nlohmann::json::array()))
    g_ptr_array_add(node->children, buildNode(child, object, false));
  return object;
}

AtkObject* treeRoot = nullptr;

AtkObject* utilRoot() {
  return treeRoot;
}
const gchar* utilToolkitName() {
  return "orv-tree";
}
const gchar* utilToolkitVersion() {
  return "1";
}

gboolean drainX(gint, GIOCondition, gpointer display) {
  auto* d = static_cast<Display*>(display);
  while (XPending(d)) {
    XEvent e;
    XNextEvent(d, &e);
  }
  return G_SOURCE_CONTINUE;
}

} // namespace

int main(int argc, char** argv) {
  if (argc != 4)
    return 2;
  const auto tree = nlohmann::json::parse(argv[3], nullptr, false);
  if (!tree.is_array() || tree.empty())
    return 2;
  Display* display = XOpenDisplay(nullptr);
  if (!display)
    return 1;

  g_set_prgname(argv[1]);
  treeRoot = ATK_OBJECT(g_object_new(tree_node_get_type(), nullptr));
  atk_object_set_role(treeRoot, ATK_ROLE_APPLICATION);
  atk_object_set_name(treeRoot, argv[2]);
  for (size_t i = 0; i < tree.size(); ++i)
    g_ptr_array_add(asNode(treeRoot)->children, buildNode(tree[i], treeRoot, i == 0));
  auto* util = static_cast<AtkUtilClass*>(g_type_class_ref(ATK_TYPE_UTIL));
  util->get_root = utilRoot;
  util->get_toolkit_name = utilToolkitName;
  util->get_toolkit_version = utilToolkitVersion;
  if (atk_bridge_adaptor_init(nullptr, nullptr) != 0)
    return 1;

  const std::string title = tree[0].value("name", "");
  const ::Window window = orv::testing::mapTestWindow(display, argv[1], argv[2], title.c_str());
  g_unix_fd_add(ConnectionNumber(display), G_IO_IN, drainX, display);
  std::printf("%lu\n", window);
  std::fflush(stdout);
  g_main_loop_run(g_main_loop_new(nullptr, FALSE));
}
