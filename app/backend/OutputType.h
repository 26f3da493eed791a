#pragma once

#include "base/RawEnum.h"

#include <array>
#include <string>
#include <string_view>
#include <utility>

namespace orv {

// The kinds of finished document a transcript can be turned into. The raw value is what is
// stored and compared (JSON carries it); rawValue(), fromRawValue<OutputType>() (exact,
// case-sensitive) and allCases<OutputType>() come from RawEnum.h.
enum class OutputType {
  appraisalSummary,
  openHomeReport,
  listingDescription,
  propertyFollowUp,
  prospectFollowUp,
  callSummary,
  dealUpdate,
  jobSiteLog,
  quoteFollowUp,
  contentBrief,
  campaignDebrief,
  caseNote,
  clientAdviceSummary,
  consultingDebrief,
  workshopRecap,
  executiveBrief,
  boardUpdate,
  drivingNotes,
  openHomeDebrief,
  listingCopy,
  complianceCheck,
  email,
  calendarEvent,
  meetingMinutes,
  quickList,
  taskReminder,
  cleanNote,
  clientNote,
  showingNote,
  dealNote,
  quoteEstimate,
  fileNote,
  campaignBrief,
  projectUpdate,
  crmNote,
};

template <> struct EnumCases<OutputType> {
  static constexpr std::string_view typeName = "OutputType";
  static constexpr std::array cases{
      std::pair{OutputType::appraisalSummary, std::string_view("appraisal_summary")},
      std::pair{OutputType::openHomeReport, std::string_view("open_home_report")},
      std::pair{OutputType::listingDescription, std::string_view("listing_description")},
      std::pair{OutputType::propertyFollowUp, std::string_view("property_follow_up")},
      std::pair{OutputType::prospectFollowUp, std::string_view("prospect_follow_up")},
      std::pair{OutputType::callSummary, std::string_view("call_summary")},
      std::pair{OutputType::dealUpdate, std::string_view("deal_update")},
      std::pair{OutputType::jobSiteLog, std::string_view("job_site_log")},
      std::pair{OutputType::quoteFollowUp, std::string_view("quote_follow_up")},
      std::pair{OutputType::contentBrief, std::string_view("content_brief")},
      std::pair{OutputType::campaignDebrief, std::string_view("campaign_debrief")},
      std::pair{OutputType::caseNote, std::string_view("case_note")},
      std::pair{OutputType::clientAdviceSummary, std::string_view("client_advice_summary")},
      std::pair{OutputType::consultingDebrief, std::string_view("consulting_debrief")},
      std::pair{OutputType::workshopRecap, std::string_view("workshop_recap")},
      std::pair{OutputType::executiveBrief, std::string_view("executive_brief")},
      std::pair{OutputType::boardUpdate, std::string_view("board_update")},
      std::pair{OutputType::drivingNotes, std::string_view("driving_notes")},
      std::pair{OutputType::openHomeDebrief, std::string_view("open_home_debrief")},
      std::pair{OutputType::listingCopy, std::string_view("listing_copy")},
      std::pair{OutputType::complianceCheck, std::string_view("compliance_check")},
      std::pair{OutputType::email, std::string_view("email")},
      std::pair{OutputType::calendarEvent, std::string_view("calendar_event")},
      std::pair{OutputType::meetingMinutes, std::string_view("meeting_minutes")},
      std::pair{OutputType::quickList, std::string_view("quick_list")},
      std::pair{OutputType::taskReminder, std::string_view("task_reminder")},
      std::pair{OutputType::cleanNote, std::string_view("clean_note")},
      std::pair{OutputType::clientNote, std::string_view("client_note")},
      std::pair{OutputType::showingNote, std::string_view("showing_note")},
      std::pair{OutputType::dealNote, std::string_view("deal_note")},
      std::pair{OutputType::quoteEstimate, std::string_view("quote_estimate")},
      std::pair{OutputType::fileNote, std::string_view("file_note")},
      std::pair{OutputType::campaignBrief, std::string_view("campaign_brief")},
      std::pair{OutputType::projectUpdate, std::string_view("project_update")},
      std::pair{OutputType::crmNote, std::string_view("crm_note")},
  };
};

// An output type's identity is its raw value.
inline std::string_view id(OutputType type) {
  return rawValue(type);
}

// The title shown to the user ("Follow-up Email" for propertyFollowUp, "Quote Notes" for
// quoteEstimate: not derived from the raw value).
std::string displayName(OutputType type);

// The name of the symbol drawn for the type (a few are shared by two types).
std::string_view symbolName(OutputType type);

} // namespace orv
