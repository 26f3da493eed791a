/*
 * Turns the bytes of a PDF, DOCX, ODT or HTML document into plain UTF-8 text, or nothing when the
 * input cannot be read or holds only blank text. PDF text comes page by page from poppler. The
 * other three are parsed by libxml2 into a tree, and one shared walk collects the text while a
 * per-format rule decides what an element contributes. DOCX and ODT are zip archives, so their XML
 * part is first taken out with zipEntry under the default caps.
 */
#include "platform/documents/module/DocumentReaders.h"

#include "base/TextTrimming.h"

#include <libxml/HTMLparser.h>
#include <libxml/parser.h>
#include <libxml/tree.h>
#include <poppler-document.h>
#include <poppler-global.h>
#include <poppler-page.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <memory>
#include <set>

namespace orv::documents {
namespace {

// What a tree walk makes of an element: its text is kept or skipped, and it may stand for a
// piece of text of its own or end a paragraph.
struct ElementRule {
  // Covers only the text directly inside the element. Its child elements are still visited and
  // judged by their own rule; leaving out a whole subtree takes `dropped`.
  bool keepsText = true;
  std::string replacement; // written in place of the element's content when not empty
  bool endsParagraph = false;
  bool dropped = false; // the element and everything in it are left out
};
using Rules = std::function<ElementRule(std::string_view name, xmlNode* node)>;

// Appends the text of `node`, its following siblings and their descendants to `out` in document
// order. `keep` is the parent's decision about text at this level. Siblings are handled by the
// loop and only children by recursion, so `depth` counts nesting; content nested deeper than 256
// levels is left out without an error, which bounds the stack.
void walk(xmlNode* node, const Rules& rules, bool keep, std::string& out, int depth = 0) {
  if (depth > 256)
    return;
  for (; node; node = node->next) {
    if (node->type == XML_TEXT_NODE || node->type == XML_CDATA_SECTION_NODE) {
      if (keep && node->content)
        out += reinterpret_cast<const char*>(node->content);
      continue;
    }
    if (node->type != XML_ELEMENT_NODE)
      continue;
    const ElementRule rule = rules(reinterpret_cast<const char*>(node->name), node);
    if (rule.dropped)
      continue;
    // A replacement stands for the whole element, so its children are not walked.
    if (!rule.replacement.empty())
      out += rule.replacement;
    else
      walk(node->children, rules, rule.keepsText, out, depth + 1);
    // Nested blocks that end together give one line feed: for a p inside an li, the p adds it and
    // the li finds it already there. Empty blocks at the start add none.
    if (rule.endsParagraph && !out.empty() && out.back() != '\n')
      out += '\n';
  }
}

std::optional<std::string> nonBlank(std::string text) {
  if (TextTrimming::isBlank(text))
    return std::nullopt;
  return text;
}

using XmlDoc = std::unique_ptr<xmlDoc, decltype(&xmlFreeDoc)>;

// `keepAtRoot` only concerns text beside the root element; text inside the root follows the rule
// for the root.
std::optional<std::string> xmlText(std::string_view xml, const Rules& rules, bool keepAtRoot) {
  // The parser takes the length as an int, so larger input is refused before the cast.
  if (xml.size() > std::size_t(INT32_MAX))
    return std::nullopt;
  XmlDoc doc(xmlReadMemory(xml.data(), int(xml.size()), "document.xml", nullptr,
                           XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING),
             &xmlFreeDoc);
  if (!doc)
    return std::nullopt;
  std::string out;
  walk(xmlDocGetRootElement(doc.get()), rules, keepAtRoot, out);
  return nonBlank(std::move(out));
}

// "text:s" stands for `text:c` spaces (one without the attribute).
std::string spaces(xmlNode* node) {
  // xmlGetProp matches the local name whatever its namespace, so "c" finds `text:c`. A value of 2
  // gives two spaces; zero, negative or non-numeric values give one, and 1000 is the ceiling, so a
  // huge count cannot inflate the text.
  int count = 1;
  if (xmlChar* c = xmlGetProp(node, BAD_CAST "c")) {
    count = std::clamp(std::atoi(reinterpret_cast<const char*>(c)), 1, 1000);
    // xmlGetProp returns a copy that the caller owns.
    xmlFree(c);
  }
  return std::string(std::size_t(count), ' ');
}

void quietPoppler(const std::string&, void*) {}

} // namespace

std::optional<std::string> pdfText(std::string_view bytes) {
  if (bytes.size() > std::size_t(INT32_MAX))
    return std::nullopt;
  // The handler is global to poppler, and this one discards the messages that damaged files would
  // otherwise produce.
  poppler::set_debug_error_function(&quietPoppler, nullptr);
  // The document reads from `bytes` without copying them, so the buffer must stay alive as long as
  // `doc`.
  std::unique_ptr<poppler::document> doc(
      poppler::document::load_from_raw_data(bytes.data(), int(bytes.size())));
  // A locked document still needs a password, so it gives nothing.
  if (!doc || doc->is_locked())
    return std::nullopt;
  std::string out;
  for (int i = 0; i < doc->pages(); ++i) {
    std::unique_ptr<poppler::page> page(doc->create_page(i));
    if (!page)
      continue;
    const poppler::byte_array utf8 = page->text().to_utf8();
    // The line feed goes between pages that have text: an empty page adds no blank line, and
    // nothing precedes the first text.
    if (!out.empty() && !utf8.empty())
      out += '\n';
    out.append(utf8.begin(), utf8.end());
  }
  return nonBlank(std::move(out));
}

std::optional<std::string> docxText(std::string_view bytes) {
  auto xml = zipEntry(bytes, "word/document.xml", ZipArchive::Limits{}, nullptr);
  if (!xml)
    return std::nullopt;
  // libxml2 keeps the prefix apart from the name, so "w:t" arrives here as "t".
  return xmlText(
      *xml,
      [](std::string_view name, xmlNode*) -> ElementRule {
        if (name == "t")
          return {true};
        if (name == "tab")
          return {false, "\t"};
        if (name == "br" || name == "cr")
          return {false, "\n"};
        // Runs, the body and other containers drop their direct text but are still descended into,
        // which is how a "t" deep inside is reached while the text of an "instrText" stays out.
        return {false, "", name == "p"};
      },
      false);
}

std::optional<std::string> odtText(std::string_view bytes) {
  auto xml = zipEntry(bytes, "content.xml", ZipArchive::Limits{}, nullptr);
  if (!xml)
    return std::nullopt;
  return xmlText(
      *xml,
      [](std::string_view name, xmlNode* node) -> ElementRule {
        if (name == "s")
          return {false, spaces(node)};
        if (name == "tab")
          return {false, "\t"};
        if (name == "line-break")
          return {false, "\n"};
        // Comments and the marks that point to notes would otherwise land in the middle of a
        // sentence.
        if (name == "annotation" || name == "note-citation")
          return {false, "", false, true};
        // Unlike DOCX, ODT puts text straight into paragraphs and spans, so text is kept unless a
        // rule above says otherwise.
        return {true, "", name == "p" || name == "h"};
      },
      false);
}

std::optional<std::string> htmlText(std::string_view bytes) {
  if (bytes.size() > std::size_t(INT32_MAX))
    return std::nullopt;
  XmlDoc doc(htmlReadMemory(bytes.data(), int(bytes.size()), nullptr, nullptr,
                            HTML_PARSE_RECOVER | HTML_PARSE_NONET | HTML_PARSE_NOERROR |
                                HTML_PARSE_NOWARNING),
             &xmlFreeDoc);
  if (!doc)
    return std::nullopt;
  // Elements that end a line; inline ones such as "b" or "span" are absent, so their text runs on.
  static const std::set<std::string_view> blocks = {
      "p",  "div", "li", "h1", "h2",  "h3",         "h4",      "h5",
      "h6", "tr",  "td", "th", "pre", "blockquote", "section", "article"};
  std::string out;
  walk(
      xmlDocGetRootElement(doc.get()),
      [](std::string_view name, xmlNode*) -> ElementRule {
        if (name == "head" || name == "script" || name == "style" || name == "noscript" ||
            name == "template")
          return {false, "", false, true};
        if (name == "br")
          return {false, "\n"};
        return {true, "", blocks.contains(name)};
      },
      true, out);
  return nonBlank(std::move(out));
}

} // namespace orv::documents
