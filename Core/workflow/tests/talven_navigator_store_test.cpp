// What the workflow navigator sends for a module's output: task completions
// with the mapped data, nothing for an output that does not complete, and
// the document-capture completion, with or without the NFC step between.

#include <gtest/gtest.h>

#include "Core/workflow/tests/talven_navigator_test_support.h"
#include "tests/support/row_name.h"

namespace core {
namespace {

using testing::kDocumentCompletionPath;
using testing::kRunPath;
using Error = TalvenNavigator::TalvenNavigatorError;

// Shared by the suites below: it owns the rig and offers the two moves they repeat, starting a run
// up to its first element and stepping to the next one.
class TalvenStoreTest : public ::testing::Test {
 protected:
  // Starts without welcome and expects `first` as the first element.
  testing::NavigatorRig::Started startAt(const std::string& first) {
    // The returned value holds both the navigator and its stream, which the tests go on using
    // together. value() throws if the stream ends early, which fails the test at this point.
    auto started = rig.start();
    EXPECT_EQ(testing::elementSummary(testing::nextElement(started.stream).value()), first);
    return started;
  }
  // Moves on and reads what that yields. An error raised by next() leaves through here before the
  // stream is read, and the empty token means that nobody can stop the call.
  std::string nextSummary(testing::NavigatorRig::Started& started) {
    started.navigator->next({});
    return testing::elementSummary(testing::nextElement(started.stream).value());
  }

  testing::NavigatorRig rig;
};

// A task, the output its module hands in, and the exact request body that must result. The body is
// compared as text, so key order and spacing count.
struct CompletionRow {
  std::string name;
  std::string taskDefId;
  JSON output;
  std::string body;
};

class TalvenTaskCompletionTest : public TalvenStoreTest,
                                 public ::testing::WithParamInterface<CompletionRow> {};

// Follows one task through its life: served, stored with a completing output, sent once to the
// task's own completion path, and followed by the next state of the run.
TEST_P(TalvenTaskCompletionTest, SendsTheMappedOutputAndPollsAgain) {
  // The run stays at t1 until its completion arrives; the end state is what the following poll
  // then finds.
  rig.addRunWithoutWelcome({testing::taskState(testing::sandboxTask("t1", GetParam().taskDefId)),
                            testing::endState("finished")});
  auto started = startAt("t1");
  // The braced true marks the output as completing the task. With false, a task of this kind would
  // send nothing, as a later test shows.
  started.navigator->store(GetParam().output, {true}, {});
  const auto completions = rig.service.requests(testing::completionPath("t1"));
  // An assertion, not an expectation, because the lines after it index the first request.
  ASSERT_EQ(completions.size(), 1u);
  EXPECT_EQ(completions[0].method, "POST");
  EXPECT_EQ(completions[0].body, GetParam().body);
  EXPECT_EQ(nextSummary(started), "finish complete");
}

// The face photo is reduced to a list with its id, and the variant is left out. The other task's
// data passes unchanged apart from key order: snake_key is inserted first, yet camelKey is written
// first.
INSTANTIATE_TEST_SUITE_P(
    Tasks, TalvenTaskCompletionTest,
    ::testing::Values(CompletionRow{"FacePhoto", "upload_face_photo",
                                    JSON::object({{"id", "m-1"}, {"variant", "standard"}}),
                                    R"({"data":[{"id":"m-1"}]})"},
                      CompletionRow{
                          "IdentityMapped", "proof_check",
                          JSON::object({{"snake_key", 1}, {"camelKey", JSON::array({true})}}),
                          R"({"data":{"camelKey":[true],"snake_key":1}})"}),
    kit::testing::RowName());

// Without a completion the service still reports t1, so moving on yields the same task again
// instead of skipping it.
TEST_F(TalvenStoreTest, AnOutputThatDoesNotCompleteSendsNothingAndTheTaskIsServedAgain) {
  rig.addRunWithoutWelcome({testing::taskState(testing::sandboxTask("t1", "proof_check"))});
  auto started = startAt("t1");
  started.navigator->store(JSON::object({{"x", 1}}), {false}, {});
  EXPECT_EQ(nextSummary(started), "t1");
  // The two reads are the first poll and the one made by next(). No POST may stand between or
  // after them.
  EXPECT_EQ(
      rig.requestLinesAfterStart(),
      (std::vector<std::string>{"GET /v3.6/workflow_runs/run-1", "GET /v3.6/workflow_runs/run-1"}));
}

// A way in which storing can fail, either in mapping the output or in the service's answer. Rows
// without an answer are to fail on the output itself.
struct StoreFailureRow {
  std::string name;
  std::string taskDefId;
  std::string taskConfig;
  JSON output;
  // Scripted answer to the completion, or none.
  std::optional<sandbox::ScriptedResponse> answer;
};

class TalvenStoreFailureTest : public TalvenStoreTest,
                               public ::testing::WithParamInterface<StoreFailureRow> {};

// Whatever went wrong underneath, the caller gets one error code. The cause, whether a refusal, an
// unreadable answer or a bad output, is not to be told from it.
TEST_P(TalvenStoreFailureTest, ReportsOnlyThatTheTaskFailedToComplete) {
  const auto& row = GetParam();
  rig.addRunWithoutWelcome(
      {testing::taskState(testing::sandboxTask("t1", row.taskDefId, row.taskConfig))});
  // Document captures complete at a different path from other tasks. The answer is scripted for
  // both, so the row need not say which one its task uses.
  if (row.answer) {
    rig.service.script("POST", testing::completionPath("t1"), {*row.answer});
    rig.service.script("POST", kDocumentCompletionPath, {*row.answer});
  }
  auto started = startAt("t1");
  const auto error = testing::failureOf([&] { started.navigator->store(row.output, {true}, {}); });
  // The cast gives null when the failure is of another type; the assertion keeps the next lines
  // from dereferencing it.
  const auto* navigatorError = testing::as<Error>(error);
  ASSERT_NE(navigatorError, nullptr);
  EXPECT_EQ(navigatorError->code(), Error::Code::failedToCompleteTask);
  EXPECT_EQ(*navigatorError, Error(Error::Code::failedToCompleteTask));
}

// An output the face photo mapping accepts, so that the rows using it fail through the service's
// answer.
const JSON kFaceOutput = JSON::object({{"id", "m-1"}, {"variant", "standard"}});

// A status of 200 is not enough: the answer "done" also counts as a failure. The document rows
// disable NFC so that no chip step can come between the output and its completion.
INSTANTIATE_TEST_SUITE_P(
    Failures, TalvenStoreFailureTest,
    ::testing::Values(StoreFailureRow{"FaceOutputOfAnotherVariant", "upload_face_photo", "{}",
                                      JSON::object({{"id", "m-1"}, {"variant", "video"}}),
                                      std::nullopt},
                      StoreFailureRow{"CompletionAnsweredWithText", "upload_face_photo", "{}",
                                      kFaceOutput, sandbox::ScriptedResponse(200, "done")},
                      StoreFailureRow{"CompletionRefused", "upload_face_photo", "{}", kFaceOutput,
                                      sandbox::ScriptedResponse(404)},
                      StoreFailureRow{"UndecodableDocumentOutput", "upload_document_photo",
                                      R"({"nfc_options": "Disabled"})",
                                      JSON::object({{"sides", 1}}), std::nullopt},
                      StoreFailureRow{"DocumentCompletionRefused", "upload_document_photo",
                                      R"({"nfc_options": "Disabled"})",
                                      JSON::object({{"documentType", "passport"},
                                                    {"issuingCountry", "GBR"},
                                                    {"sides", JSON::emptyObject()}}),
                                      sandbox::ScriptedResponse(403)}),
    kit::testing::RowName());

// The document's chip data, "key" included.
JSON chipData(const std::string& key) {
  // The key decides whether there is a chip to read. The "can" value is here so that the NFC
  // step's input can be shown to leave it out.
  return JSON::object({{"aaChallenge", JSON::array({1, 2})},
                       {"can", "123456"},
                       {"canLength", 6},
                       {"hasPin", false},
                       {"key", key}});
}

// A capture with both sides and their videos. Its four ids turn up in the completion in the order
// of the side names: b, bv, f, fv.
JSON documentOutput(const std::optional<JSON>& nfc) {
  JSON::Object output{{"documentType", "passport"},
                      {"issuingCountry", "GBR"},
                      {"sides", JSON::object({{"back", JSON::object({{"id", "b"}})},
                                              {"back_video", JSON::object({{"id", "bv"}})},
                                              {"front", JSON::object({{"id", "f"}})},
                                              {"front_video", JSON::object({{"id", "fv"}})}})}};
  // With no chip data the "nfc" key is missing altogether and not present as null.
  if (nfc) output.emplace("nfc", *nfc);
  return JSON::object(std::move(output));
}

constexpr const char* kDocumentMedia =
    R"({"medias":[{"uuid":"b"},{"uuid":"bv"},{"uuid":"f"},{"uuid":"fv"}]})";
// The chip read's id is appended after the document's own media.
constexpr const char* kDocumentAndChipMedia =
    R"({"medias":[{"uuid":"b"},{"uuid":"bv"},{"uuid":"f"},{"uuid":"fv"},{"uuid":"chip-1"}]})";

// Support for the document capture, which completes at a path shared by all documents and names
// its task in a header instead of in the path.
class TalvenDocumentTest : public TalvenStoreTest {
 protected:
  // A document task d1 with the NFC option, then t2, then the end.
  void addDocumentRun(const std::string& nfcOption) {
    // An empty option leaves nfc_options out of the configuration, which is how the case with no
    // policy named is made.
    const std::string config =
        nfcOption.empty() ? "{}" : R"({"nfc_options": ")" + nfcOption + R"("})";
    // With t2 as a remaining task the first element reads "d1 +[t2]". Once d1 is completed, t2
    // becomes the current task.
    rig.addRunWithoutWelcome(
        {testing::taskState(testing::sandboxTask("d1", "upload_document_photo", config),
                            {testing::sandboxTask("t2", "proof_check")}),
         testing::taskState(testing::sandboxTask("t2", "proof_check")),
         testing::endState("finished")});
  }

  // The document completions received: body, Accept and the task header.
  std::vector<std::string> documentCompletions() const {
    std::vector<std::string> seen;
    for (const auto& request : rig.service.requests(kDocumentCompletionPath)) {
      seen.push_back(request.method + " " + request.body + " " + request.header("Accept") + " " +
                     request.header("X-PRALIX-WORKFLOW-TASK-ID"));
    }
    return seen;
  }
};

struct NoChipReadRow {
  std::string name;
  std::string nfcOption;
  std::optional<JSON> nfc;
};

class TalvenDocumentWithoutNFCTest : public TalvenDocumentTest,
                                     public ::testing::WithParamInterface<NoChipReadRow> {};

// When no chip is to be read, store() itself sends the completion. The flag is false here and it
// is sent all the same, unlike for other tasks.
TEST_P(TalvenDocumentWithoutNFCTest, CompletesTheDocumentCaptureAtOnce) {
  addDocumentRun(GetParam().nfcOption);
  auto started = startAt("d1 +[t2]");
  started.navigator->store(documentOutput(GetParam().nfc), {false}, {});
  EXPECT_EQ(documentCompletions(),
            (std::vector<std::string>{std::string("POST ") + kDocumentMedia + " */* d1"}));
  // The document path replaces the task's own completion path; using both would complete d1 twice.
  EXPECT_TRUE(rig.service.requests(testing::completionPath("d1")).empty());
  EXPECT_EQ(nextSummary(started), "t2");
}

// Three separate reasons to leave the step out: a policy that forbids it even with a usable key,
// an output with no chip data, and an empty key, which outweighs even the policy "Required".
INSTANTIATE_TEST_SUITE_P(Outputs, TalvenDocumentWithoutNFCTest,
                         ::testing::Values(NoChipReadRow{"PolicyDisabled", "Disabled",
                                                         chipData("k")},
                                           NoChipReadRow{"NoChipData", "Optional", std::nullopt},
                                           NoChipReadRow{"EmptyChipKey", "Required", chipData("")}),
                         kit::testing::RowName());

struct ChipReadRow {
  std::string name;
  std::string nfcOption;
  bool required;
};

class TalvenDocumentWithNFCTest : public TalvenDocumentTest,
                                  public ::testing::WithParamInterface<ChipReadRow> {};

// The document's completion is held back while the chip step runs, then sent once with the media
// of both. Until then d1 remains the current task.
TEST_P(TalvenDocumentWithNFCTest, PutsTheNFCStepInAndCompletesWithTheChipRead) {
  addDocumentRun(GetParam().nfcOption);
  auto started = startAt("d1 +[t2]");
  started.navigator->store(documentOutput(chipData("k")), {false}, {});
  // Sending at this point would complete d1 without the chip's id, and the run would already move
  // on to t2.
  EXPECT_TRUE(documentCompletions().empty());

  started.navigator->next({});
  const auto element = testing::nextElement(started.stream);
  const Instruction& nfc = testing::instructionOf(element);
  EXPECT_EQ(testing::elementSummary(*element), "nfc");
  // The step is the navigator's own and not a task of the run, hence no definition id and a null
  // configuration. What the module needs travels in its input.
  EXPECT_EQ(nfc.taskDefinitionId, std::nullopt);
  EXPECT_TRUE(nfc.configuration.isNull());
  EXPECT_EQ(nfc.module, portica::Module::hosted("nfc", "1"));
  EXPECT_EQ(nfc.webBridgeVersion, WebBridgeVersion::rawJSON);
  // Put together from the capture and the policy: type and country from the document, the chip
  // fields from its "nfc" object, and "required" from the option. "can" is left out, though its
  // length is passed.
  EXPECT_EQ(nfc.input(), JSON::object({{"aaChallenge", JSON::array({1, 2})},
                                       {"canLength", 6},
                                       {"documentType", "passport"},
                                       {"hasPin", false},
                                       {"issuingCountry", "GBR"},
                                       {"key", "k"},
                                       {"required", GetParam().required}}));
  // The completion still to come names its task in a header, so the id must not change for the
  // inserted step.
  EXPECT_EQ(rig.taskIdStore->currentTaskId(), "d1");

  // The chip module's output triggers the held completion; only its id is taken, as the last entry
  // of the list.
  started.navigator->store(JSON::object({{"id", "chip-1"}}), {false}, {});
  EXPECT_EQ(documentCompletions(),
            (std::vector<std::string>{std::string("POST ") + kDocumentAndChipMedia + " */* d1"}));
  EXPECT_EQ(nextSummary(started), "t2");
  EXPECT_EQ(rig.taskIdStore->currentTaskId(), "t2");
}

// A missing option behaves like "Optional": the step is offered but not required. The option is
// also accepted in lower case, as "required" shows.
INSTANTIATE_TEST_SUITE_P(Policies, TalvenDocumentWithNFCTest,
                         ::testing::Values(ChipReadRow{"Optional", "Optional", false},
                                           ChipReadRow{"NoneNamed", "", false},
                                           ChipReadRow{"Required", "required", true}),
                         kit::testing::RowName());

// Moving on without storing anything for the NFC step must not lose the document already captured:
// the held completion goes out first, without a chip id.
TEST_F(TalvenDocumentTest, ASkippedNFCStepCompletesWithoutTheChipReadThenPollsAgain) {
  addDocumentRun("Optional");
  auto started = startAt("d1 +[t2]");
  started.navigator->store(documentOutput(chipData("k")), {false}, {});
  EXPECT_EQ(nextSummary(started), "nfc");
  // The NFC module was skipped: no output, straight to next().
  EXPECT_EQ(nextSummary(started), "t2");
  EXPECT_EQ(documentCompletions(),
            (std::vector<std::string>{std::string("POST ") + kDocumentMedia + " */* d1"}));
  // The order matters more than the count. The POST comes before the last read, because only after
  // it does the run report t2 instead of d1.
  EXPECT_EQ(rig.requestLinesAfterStart(),
            (std::vector<std::string>{
                "GET /v3.6/workflow_runs/run-1", "GET /v3.6/workflow_runs/run-1",
                "GET /v3.6/workflow_runs/run-1", std::string("POST ") + kDocumentCompletionPath,
                "GET /v3.6/workflow_runs/run-1"}));
}

}  // namespace
}  // namespace core
