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

} // namespace orv
