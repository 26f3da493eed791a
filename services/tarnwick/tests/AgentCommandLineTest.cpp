/*
 * Pins down the argument lists that handoffArguments builds for each provider, along with the
 * instruction text placed in them. Known tools get fixed flags, while custom tools get a JSON
 * template with its placeholders filled in. The helpers build a configuration from a model and a
 * template, and turn an invalidArguments error into a bool.
 */
#include "services/tarnwick/AgentCommandLine.h"
#include "common/AgentCLIError.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace orv;

namespace {

using Arguments = std::vector<std::string>;
// Only the text of this path matters; no test here creates the file.
const std::filesystem::path requestFile = "/h/request.json";

// The default template is a valid one, so a test that varies only the model cannot fail because of
// the template.
AgentCLIConfiguration configuration(std::string model, std::string arguments = "[\"{prompt}\"]") {
  return {"", std::nullopt, std::move(model), std::move(arguments)};
}

// False covers both no error and an AgentCLIError of another kind; other exceptions escape and
// fail the test.
bool invalid(AgentCLIProvider provider, const AgentCLIConfiguration& c) {
  try {
    handoffArguments(provider, c, requestFile);
  } catch (const AgentCLIError& e) {
    return e.kind == AgentCLIError::Kind::invalidArguments;
  }
  return false;
}

} // namespace

TEST(HandoffInstructionTest, SevenLinesOf697Bytes) {
  const std::string& text = handoffInstruction();
  EXPECT_EQ(text.size(), 697u);
  // Seven lines but six line feeds, since the last line has none.
  EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 6);
  EXPECT_TRUE(text.starts_with("Read request.json in the current directory."));
  EXPECT_TRUE(text.ends_with("as well as showing it in the conversation."));
}

TEST(HandoffArgumentsTest, KnownTools) {
  const std::string& i = handoffInstruction();
  // The loop passes "not used" as the template, which is not even JSON, so a pass also shows that
  // known tools ignore it. A blank model drops --model altogether, and "  opus \n" is trimmed to
  // "opus".
  struct Case {
    AgentCLIProvider provider;
    std::string model;
    Arguments expected;
  } cases[] = {
      {AgentCLIProvider::codex,
       "",
       {"--sandbox", "workspace-write", "--ask-for-approval", "on-request", i}},
      {AgentCLIProvider::claude,
       "  opus \n",
       {"--permission-mode", "default", "--model", "opus", i}},
      {AgentCLIProvider::claude, "   ", {"--permission-mode", "default", i}},
      {AgentCLIProvider::gemini, "", {"--approval-mode", "default", "--prompt-interactive", i}},
      {AgentCLIProvider::gemini,
       "pro",
       {"--approval-mode", "default", "--model", "pro", "--prompt-interactive", i}},
  };
  for (const auto& c : cases)
    EXPECT_EQ(handoffArguments(c.provider, configuration(c.model, "not used"), requestFile),
              c.expected)
        << rawValue(c.provider) << " model '" << c.model << "'";
}

TEST(HandoffArgumentsTest, CustomTemplates) {
  // An empty model empties the placeholder but keeps the argument, hence "--m=".
  EXPECT_EQ(handoffArguments(AgentCLIProvider::custom,
                             configuration("", R"(["run","--file={request_file}","--m={model}"])"),
                             requestFile),
            (Arguments{"run", "--file=/h/request.json", "--m="}));
  EXPECT_EQ(handoffArguments(AgentCLIProvider::custom,
                             configuration(" m1 ", R"(["{prompt}","{model}"])"), requestFile),
            (Arguments{handoffInstruction(), "m1"}))
      << "no --model for custom tools; {model} is the trimmed model";
  // Replacements run prompt, request file, model: a request path holding "{model}" is replaced
  // again by the model.
  EXPECT_EQ(handoffArguments(AgentCLIProvider::custom, configuration("m", R"(["{request_file}"])"),
                             "/h/{model}/request.json"),
            (Arguments{"/h/m/request.json"}));
}

TEST(HandoffArgumentsTest, BadTemplatesAndNulModels) {
  // A template must be a JSON array of strings that names the prompt or the request file; {model}
  // alone does not count. The last one decodes to a string with a NUL inside, which would end a C
  // argument early.
  for (const char* bad : {R"(["run"])", "[]", R"({"a":"{prompt}"})", "", R"(["{prompt}",1])",
                          R"(["{model}"])", "not json", R"(["{prompt}","a\u0000b"])"})
    EXPECT_TRUE(invalid(AgentCLIProvider::custom, configuration("", bad))) << bad;
  // The length of 3 keeps the NUL and the x; without it the string would stop at "m". The template
  // is valid, so the model alone causes the refusal, for known and custom tools alike.
  for (auto provider : allCases<AgentCLIProvider>())
    EXPECT_TRUE(invalid(provider, configuration(std::string("m\0x", 3)))) << rawValue(provider);
}
