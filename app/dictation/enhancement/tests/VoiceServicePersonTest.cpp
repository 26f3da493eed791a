// The person road of the destination rewrite with no rewrite handed in: the person style writer
// asks the local model server with the person's instructions.
#include "EnhancementFixture.h"

#include "app/dictation/styler/FoundationModelStyler.h"
#include "app/styles/text/PersonPrompt.h"
#include "platform/http/HttpSession.h"
#include "platform/llm/LocalModelClient.h"

namespace orv {
namespace {

using Draft = OnDeviceStyler::Draft;
using Json = nlohmann::json;

// Adds a local model server, and a style writer that talks to it, to the shared voice fixture. The
// server lists the model "tiny" and gives one fixed rewrite, so the test can look at what was
// asked.
class VoiceServicePersonTest : public test::EnhancementTest {
protected:
  void SetUp() override {
    EnhancementTest::SetUp();
    settings->set("userName", std::string("Ana Lopez"));
    modelServer.script([](const RecordingServer::Recorded& r) {
      if (r.target == "/v1/models")
        return RecordingServer::modelList({"tiny"});
      return RecordingServer::chatCompletion("Can you send the quote to the office today?");
    });
  }

  RecordingServer modelServer;
  HttpSession session;
  std::shared_ptr<LocalModelClient> modelClient =
      LocalModelClient::make(session, clock, pool, [this] {
        // Read through this when the client asks for it, so the port comes from the running
        // server.
        return LocalModelParameters{"http://127.0.0.1:" + std::to_string(modelServer.port()),
                                    "tiny"};
      });
  std::shared_ptr<FoundationModelStyler> model =
      std::make_shared<FoundationModelStyler>(modelClient);
};

TEST_F(VoiceServicePersonTest, APersonStyleIsWrittenByThePersonStyleWriter) {
  const NoteSourceContext whatsApp{"WhatsApp", "net.whatsapp.WhatsApp", {}};
  const PersonStyle sam = personStyles.findOrCreateAppStyle({"net.whatsapp.WhatsApp"}, "Sam");
  personStyles.addSamples({"Hey!\nThe quote is done & sent\nCheers\nSam"},
                          PersonStyle::Sample::Source::pasted, sam.id);
  // Read again after the sample was added, because sam is a copy from before it. The expected
  // instructions have to be built from the style including its sample.
  const PersonStyle learnt = *personStyles.styleForContext(whatsApp);

  auto r = run<Draft>([&](auto done) {
    voice->style("hey Sam can you send the quote to the office today", PocketType::text, whatsApp,
                 {}, model, done);
  });
  ASSERT_TRUE(r.ok());
  EXPECT_EQ(r.value().reason, "person");
  EXPECT_EQ(r.value().text, "Can you send the quote to the office today?");

  ASSERT_EQ(modelServer.count(), 2u); // the availability probe and the rewrite
  const Json body = Json::parse(modelServer.requests()[1].body);
  // Built with the same functions the writer uses, so the check covers which person, habits,
  // examples and first name go in, not the wording. "Ana" is the first word of the stored user
  // name.
  const std::string instructions = OnDeviceStyler::personInstructions(
      learnt, PersonStyleHabits::init(learnt), OnDeviceStyler::personExamples(learnt), "Ana");
  EXPECT_EQ(body["messages"][0]["content"], instructions);
  // The greeting "hey Sam" is taken off the take and the rest starts with a capital; the name
  // travels separately.
  EXPECT_EQ(body["messages"][1]["content"],
            OnDeviceStyler::personPrompt("Can you send the quote to the office today", "Sam"));
}

} // namespace
} // namespace orv
