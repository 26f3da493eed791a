/*
 * Turns the typed text into placed words and one caret, then draws them. The layout step measures
 * each word in the body font and runs a separate word flow for each paragraph, stacked downwards.
 * Painting lays the text out afresh each time and shifts the result to the given corner.
 */
#include "app/onboarding/mockups/mail/views/GmailBody.h"

#include "app/onboarding/mockups/mail/GmailParagraphs.h"
#include "app/onboarding/mockups/mail/views/GmailCaret.h"
#include "app/onboarding/mockups/mail/views/GmailPalette.h"
#include "app/onboarding/mockups/mail/views/GmailText.h"

#include <QFontMetricsF>
#include <QPainter>

namespace orv {

GmailBody::Layout GmailBody::layout(double width) const {
  const GmailFlow flow{3.9, 20};
  const QFontMetricsF metrics(GmailText::bodyFont());
  const std::vector<std::vector<std::string>> paras = paragraphs(typed);
  Layout out;
  if (paras.empty()) {
    // With no words the body is still one line high, and the caret position keeps its default, the
    // origin.
    out.height = flow.sizeThatFits({{0, GmailCaret::height}}, width).height;
    return out;
  }
  double y = 0;
  for (std::size_t p = 0; p < paras.size(); ++p) {
    const bool last = p + 1 == paras.size();
    std::vector<GmailFlow::Size> items;
    std::vector<QString> texts;
    for (const std::string& word : paras[p]) {
      texts.push_back(GmailText::of(word));
      items.push_back({metrics.horizontalAdvance(texts.back()), metrics.height()});
    }
    // The caret joins the flow as the last item, so the flow decides its line as it does for a
    // word.
    if (last)
      items.push_back({0, GmailCaret::height});
    const double height = flow.sizeThatFits(items, width).height;
    const std::vector<GmailFlow::Rect> frames = flow.placeSubviews(items, {0, y, width, height});
    // Runs over the texts, not the frames: the last paragraph has one frame more, the caret's,
    // which must not become a word.
    for (std::size_t i = 0; i < texts.size(); ++i)
      out.words.push_back(
          {texts[i], QRectF(frames[i].x, frames[i].y, frames[i].width, frames[i].height)});
    if (last)
      out.caret = QPointF(frames.back().x, frames.back().y);
    // Two one-line paragraphs start at 0 and 40 and end at a height of 60, as the last adds no
    // gap.
    y += height + (last ? 0 : paragraphSpacing);
  }
  out.height = y;
  return out;
}

void GmailBody::paint(QPainter& painter, QPointF topLeft, double width) const {
  const Layout placed = layout(width);
  const QFont font = GmailText::bodyFont();
  for (const Word& word : placed.words)
    GmailText::draw(painter, word.frame.translated(topLeft), word.text, font,
                    GmailPalette::bodyText(), Qt::AlignLeft | Qt::AlignTop);
  GmailCaret{caret}.paint(painter, topLeft + placed.caret);
}

} // namespace orv
