#include "app/meetings/MeetingTranscriptSummary.h"

#include "base/TextJoin.h"

namespace orv {

namespace {

std::string bulleted(const std::string& heading, const std::vector<std::string>& items) {
  std::string section = heading;
  for (const auto& item : items)
    section += "\n- " + item;
  return section;
}

} // namespace

std::string MeetingTranscriptSummary::noteText() const {
  std::vector<std::string> sections;
  if (!overview.empty())
    sections.push_back("Summary\n" + overview);
  if (!keyPoints.empty())
    sections.push_back(bulleted("Key points", keyPoints));
  if (!decisions.empty())
    sections.push_back(bulleted("Decisions", decisions));
  if (!actions.empty()) {
    std::vector<std::string> lines;
    for (const auto& action : actions)
      lines.push_back(action.owner.empty() ? action.text : action.text + " (" + action.owner + ")");
    sections.push_back(bulleted("Action items", lines));
  }
  return TextJoin::joined(sections, "\n\n");
}

} // namespace orv
