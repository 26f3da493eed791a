#pragma once

#include <string>
#include <string_view>

namespace orv::OnDeviceStyler {

// Ends every sentence that reads as a question with "?" (a final period is replaced).
std::string markQuestions(std::string_view text);
// True when the sentence opens like a question: "what's", "what is", "can you", "is the",
// "is Sam".
bool isQuestionSentence(std::string_view sentence);
// True when the text holds "?" or any of its sentences reads as a question.
bool isQuestion(std::string_view text);

} // namespace orv::OnDeviceStyler
