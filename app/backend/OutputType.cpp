#include "app/backend/OutputType.h"

namespace orv {

std::string displayName(OutputType type) {
  // Titles marked "ours" were chosen here in the manner of the others.
  switch (type) {
  case OutputType::appraisalSummary:
    return "Appraisal Summary";
  case OutputType::openHomeReport:
    return "Open Home Report";
  case OutputType::listingDescription:
    return "Listing Description";
  case OutputType::propertyFollowUp:
    return "Follow-up Email";
  case OutputType::prospectFollowUp:
    return "Prospect Follow-up";
  case OutputType::callSummary:
    return "Call Summary"; // ours
  case OutputType::dealUpdate:
    return "Deal Update";
  case OutputType::jobSiteLog:
    return "Job Site Log"; // ours
  case OutputType::quoteFollowUp:
    return "Quote Follow-up";
  case OutputType::contentBrief:
    return "Content Brief";
  case OutputType::campaignDebrief:
    return "Campaign Debrief";
  case OutputType::caseNote:
    return "Case Note"; // ours
  case OutputType::clientAdviceSummary:
    return "Client Advice Summary";
  case OutputType::consultingDebrief:
    return "Consulting Debrief";
  case OutputType::workshopRecap:
    return "Workshop Recap";
  case OutputType::executiveBrief:
    return "Executive Brief";
  case OutputType::boardUpdate:
    return "Board Update";
  case OutputType::drivingNotes:
    return "Driving Notes"; // ours
  case OutputType::openHomeDebrief:
    return "Open Home Debrief";
  case OutputType::listingCopy:
    return "Listing Copy"; // ours
  case OutputType::complianceCheck:
    return "Compliance Check";
  case OutputType::email:
    return "Email";
  case OutputType::calendarEvent:
    return "Calendar Event";
  case OutputType::meetingMinutes:
    return "Meeting Minutes";
  case OutputType::quickList:
    return "Quick List"; // ours
  case OutputType::taskReminder:
    return "Task Reminder";
  case OutputType::cleanNote:
    return "Clean Note";
  case OutputType::clientNote:
    return "Client Note";
  case OutputType::showingNote:
    return "Showing Note"; // ours
  case OutputType::dealNote:
    return "Deal Note"; // ours
  case OutputType::quoteEstimate:
    return "Quote Notes";
  case OutputType::fileNote:
    return "File Note";
  case OutputType::campaignBrief:
    return "Campaign Brief";
  case OutputType::projectUpdate:
    return "Project Update";
  case OutputType::crmNote:
    return "CRM Note";
  }
  return {};
}

std::string_view symbolName(OutputType type) {
  switch (type) {
  case OutputType::appraisalSummary:
    return "doc.text.magnifyingglass";
  case OutputType::openHomeReport:
    return "house.fill"; // ours: a house, like the other open-home kinds
  case OutputType::listingDescription:
    return "text.document.fill";
  case OutputType::propertyFollowUp:
    return "envelope.fill";
  case OutputType::prospectFollowUp:
    return "person.crop.circle.badge.checkmark";
  case OutputType::callSummary:
    return "phone.fill";
  case OutputType::dealUpdate:
    return "chart.line.uptrend.xyaxis";
  case OutputType::jobSiteLog:
    return "wrench.and.screwdriver.fill";
  case OutputType::quoteFollowUp:
    return "dollarsign.circle.fill";
  case OutputType::contentBrief:
    return "doc.richtext.fill";
  case OutputType::campaignDebrief:
    return "flag.fill";
  case OutputType::caseNote:
    return "folder.fill";
  case OutputType::clientAdviceSummary:
    return "text.book.closed.fill";
  case OutputType::consultingDebrief:
    return "person.2.fill";
  case OutputType::workshopRecap:
    return "rectangle.inset.filled.and.person.filled";
  case OutputType::executiveBrief:
    return "briefcase.fill";
  case OutputType::boardUpdate:
    return "building.columns.fill";
  case OutputType::drivingNotes:
    return "car.fill";
  case OutputType::openHomeDebrief:
    return "door.left.hand.open";
  case OutputType::listingCopy:
    return "doc.text.fill";
  case OutputType::complianceCheck:
    return "checkmark.shield.fill";
  case OutputType::email:
    return "envelope.fill";
  case OutputType::calendarEvent:
    return "calendar";
  case OutputType::meetingMinutes:
    return "person.3.fill";
  case OutputType::quickList:
    return "list.bullet";
  case OutputType::taskReminder:
    return "bell.fill";
  case OutputType::cleanNote:
    return "doc.text.fill";
  case OutputType::clientNote:
    return "note.text";
  case OutputType::showingNote:
    return "house.circle";
  case OutputType::dealNote:
    return "chart.line.uptrend.xyaxis";
  case OutputType::quoteEstimate:
    return "dollarsign.circle.fill";
  case OutputType::fileNote:
    return "doc.text.magnifyingglass";
  case OutputType::campaignBrief:
    return "megaphone.fill";
  case OutputType::projectUpdate:
    return "arrow.triangle.2.circlepath";
  case OutputType::crmNote:
    return "person.text.rectangle";
  }
  return {};
}

} // namespace orv
