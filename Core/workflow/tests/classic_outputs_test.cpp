// The classic flow's outputs: stored by step key with their module, the NFC
// output folded into its Document step's output, and the public results
// mapped by module under the step keys.

#include <gtest/gtest.h>

#include <thread>

#include "Core/workflow/classic_navigator.h"
#include "Core/workflow/internal_consent.h"
#include "Core/workflow/tests/classic_navigator_test_support.h"
#include "platform/coding/coding.h"
#include "public-api/document_capture_result.h"
#include "public-api/face_capture_results.h"
#include "public-api/idv_error.h"
#include "tests/support/row_name.h"

namespace core {
namespace {

using testing::json;
using testing::Steps;

using testing::documentOutput;
using testing::faceOutput;
using testing::kBackId;
using testing::kChipId;
using testing::kFaceId;
using testing::kFrontId;

// A navigator already on its first instruction, stream open.
struct ClassicRun {
  // The consent check says no and no remote configuration is given, so the flow holds just the
  // given steps and the NFC steps behind their documents. Tests count their outputs by this.
  explicit ClassicRun(Steps steps)
      : logger(std::make_shared<testing::CameraLogRecorder>()),
        navigator(logger, std::make_shared<testing::FixedConsentCheck>(false), std::move(steps)) {
    navigator.initialize(std::nullopt, {});
    channel = navigator.instructions({});
  }

  // Stores the output of the current step and moves on.
  void finishStep(const std::string& output) {
    // The output goes in before the move, because store() files it under the current instruction.
    // The other way round it would land on the following step.
    navigator.store(json(output), {}, {});
    navigator.next({});
  }

  // Declared ahead of the navigator because members are initialised in this order, and the
  // navigator's initialiser already uses the logger.
  std::shared_ptr<testing::CameraLogRecorder> logger;
  ClassicNavigator navigator;
  platform::Channel<CaptureInstruction> channel;
};

// Gives null both for a missing key and for a result of another type. The pointer is borrowed from
// the results, so they have to outlive it.
const portica::DocumentCaptureResult* documentResult(
    const portica::Callbacks::CaptureResults& results, const std::string& key) {
  const auto found = results.find(key);
  if (found == results.end()) return nullptr;
  return dynamic_cast<const portica::DocumentCaptureResult*>(found->second.get());
}

// Three steps take four outputs, since the optional policy puts an NFC step behind "passport". The
// third output is the chip read.
TEST(ClassicOutputsTest, CustomKeysCarryTheResultsAndTheChipRead) {
  ClassicRun run({testing::welcomeStep(),
                  testing::documentStep(portica::NFCPolicy::optional, "passport"),
                  testing::facePhotoStep("selfie")});
  run.finishStep("{}");
  run.finishStep(documentOutput(R"({"key": "access", "can": "123456"})"));
  run.finishStep(std::string(R"({"id": ")") + kChipId + R"("})");
  run.finishStep(faceOutput());

  const auto stored = run.navigator.storedOutputs();
  // The chip read was folded into the entry of "passport", so it has none of its own. "document"
  // is absent because the custom key takes its place in the store.
  EXPECT_EQ(stored.count("nfc"), 0u);
  EXPECT_EQ(stored.count("document"), 0u);
  const auto results = run.navigator.completeData({});
  // Welcome stored an output as well but gives no public result, which leaves the document and the
  // face photo.
  ASSERT_EQ(results.size(), 2u);
  const auto* document = documentResult(results, "passport");
  ASSERT_NE(document, nullptr);
  ASSERT_TRUE(document->nfc().has_value());
  EXPECT_EQ(document->nfc()->id, platform::UUID::fromString(kChipId));
  const auto* face =
      dynamic_cast<const portica::FacePhotoCaptureResult*>(results.at("selfie").get());
  ASSERT_NE(face, nullptr);
  EXPECT_EQ(face->id(), platform::UUID::fromString(kFaceId));
}

// "nfc" is also the id of the NFC step, but here it is the key of a face photo step. Its output
// must stay an entry of its own, so the key alone cannot decide what is folded.
TEST(ClassicOutputsTest, AStepKeyedNFCIsNotTakenForTheChipRead) {
  ClassicRun run({testing::facePhotoStep("nfc")});
  run.finishStep(faceOutput());
  const auto results = run.navigator.completeData({});
  ASSERT_EQ(results.count("nfc"), 1u);
  EXPECT_EQ(results.at("nfc")->type(), "facePhoto");
}

// Both texts are passed to documentOutput(), so a row states only the NFC part before and after
// the merge.
struct NFCMergeRow {
  std::string name;
  std::string documentNFC;  // empty: the output has no NFC part
  std::string mergedNFC;
};

class ClassicNFCMergeTest : public ::testing::TestWithParam<NFCMergeRow> {};

TEST_P(ClassicNFCMergeTest, KeepsTheDocumentAndSetsTheChipKey) {
  const auto& row = GetParam();
  ClassicRun run({testing::documentStep()});
  run.finishStep(documentOutput(row.documentNFC));
  run.finishStep(R"({"id": "chip-read"})");
  const auto stored = run.navigator.storedOutputs();
  // Two outputs were stored and one entry is left, filed under the document step with the document
  // module.
  ASSERT_EQ(stored.size(), 1u);
  EXPECT_EQ(stored.at("document").module, "document");
  // The whole output is compared, so the merge may not lose the sides, the version or the country
  // either.
  EXPECT_EQ(stored.at("document").output, json(documentOutput(row.mergedNFC)));
}

// The chip read's id replaces the access key: "k" becomes "chip-read". The access number "can" is
// removed and the other chip values stay. A document without an NFC part gets one that holds just
// the key.
INSTANTIATE_TEST_SUITE_P(
    Cases, ClassicNFCMergeTest,
    ::testing::Values(
        NFCMergeRow{"ChipValuesKeptCANDropped",
                    R"({"key": "k", "can": "123456", "canLength": 6, "hasPin": true,
                        "pinLength": 4, "aaChallenge": [7]})",
                    R"({"key": "chip-read", "canLength": 6, "hasPin": true, "pinLength": 4,
                        "aaChallenge": [7]})"},
        NFCMergeRow{"WithoutChipDataOnlyTheKey", "", R"({"key": "chip-read"})"}),
    kit::testing::RowName());

struct NFCRefusalRow {
  std::string name;
  std::optional<std::string> documentOutput;  // none: the document step stored nothing
  std::string nfcOutput;
  std::optional<std::string> idvMessage;  // none: the decoder's error
};

class ClassicNFCRefusalTest : public ::testing::TestWithParam<NFCRefusalRow> {};

TEST_P(ClassicNFCRefusalTest, LeavesTheStoreUnchanged) {
  const auto& row = GetParam();
  ClassicRun run({testing::documentStep()});
  // No call at all differs from the text "null", which does store a JSON null. Both rows must end
  // in the same message.
  if (row.documentOutput) {
    run.navigator.store(json(*row.documentOutput), {}, {});
  }
  run.navigator.next({});
  // A copy taken while the NFC step is current, to be compared with the store after the refusal.
  const auto before = run.navigator.storedOutputs();
  try {
    run.navigator.store(json(row.nfcOutput), {}, {});
    FAIL() << "the NFC output was stored";
  } catch (const portica::IdvError& error) {
    // A row that expects the decoder's error fails here if it gets an IdvError, and the handler
    // below covers the opposite mix-up.
    ASSERT_TRUE(row.idvMessage.has_value()) << error.message();
    EXPECT_EQ(error.type(), portica::IdvErrorType::genericException);
    EXPECT_EQ(error.message(), *row.idvMessage);
  } catch (const platform::DecodingError&) {
    EXPECT_FALSE(row.idvMessage.has_value());
  }
  const auto after = run.navigator.storedOutputs();
  // Equal sizes rule out an added or removed entry, and the loop rules out a changed output.
  ASSERT_EQ(after.size(), before.size());
  for (const auto& [key, stored] : before) EXPECT_EQ(after.at(key).output, stored.output) << key;
}

// A missing or null output has a message of its own, while one of the wrong shape passes on the
// decoder's error. The malformed document output is accepted when stored and fails only when the
// chip read is to be merged into it.
INSTANTIATE_TEST_SUITE_P(
    Cases, ClassicNFCRefusalTest,
    ::testing::Values(NFCRefusalRow{"NoDocumentOutput", std::nullopt, R"({"id": "x"})",
                                    "Failed to decode document output, when storing NFC output"},
                      NFCRefusalRow{"NullDocumentOutput", "null", R"({"id": "x"})",
                                    "Failed to decode document output, when storing NFC output"},
                      NFCRefusalRow{"NullNFCOutput", documentOutput(), "null",
                                    "Failed to decode NFC output when storing result"},
                      NFCRefusalRow{"NFCOutputWithoutId", documentOutput(), "{}", std::nullopt},
                      NFCRefusalRow{"UndecodableDocumentOutput", R"({"documentType": 1})",
                                    R"({"id": "x"})", std::nullopt}),
    kit::testing::RowName());

// The two ends of a flow: a navigator that was never started, and one whose single step has been
// passed. In both the output is dropped without an exception.
TEST(ClassicOutputsTest, WithoutACurrentInstructionNothingIsStored) {
  ClassicNavigator before(std::make_shared<testing::CameraLogRecorder>(),
                          std::make_shared<testing::FixedConsentCheck>(false),
                          {testing::facePhotoStep()});
  before.store(json(faceOutput()), {}, {});
  EXPECT_TRUE(before.storedOutputs().empty());

  ClassicRun after({testing::facePhotoStep()});
  after.navigator.next({});
  after.navigator.store(json(faceOutput()), {}, {});
  EXPECT_TRUE(after.navigator.storedOutputs().empty());
  EXPECT_EQ(testing::messagesAt(*after.logger, Logging::Level::debug).back(),
            "Cannot store result, no current instruction available.");
}

// Storing twice without a move keeps the step current. The two ids differ, so the result shows
// which output won.
TEST(ClassicOutputsTest, ALaterOutputReplacesTheStepsEarlierOne) {
  ClassicRun run({testing::facePhotoStep()});
  run.navigator.store(json(faceOutput(kBackId)), {}, {});
  run.navigator.store(json(faceOutput()), {}, {});
  const auto results = run.navigator.completeData({});
  ASSERT_EQ(results.size(), 1u);
  EXPECT_EQ(dynamic_cast<const portica::FacePhotoCaptureResult&>(*results.at("facePhoto")).id(),
            platform::UUID::fromString(kFaceId));
}

TEST(ClassicOutputsTest, DebugRecordsShowTheOutputsKeysNeverItsValues) {
  ClassicRun run({testing::documentStep()});
  run.navigator.store(json(documentOutput(R"({"key": "chip-secret", "can": "123456"})")), {}, {});
  const auto debug = testing::messagesAt(*run.logger, Logging::Level::debug);
  ASSERT_FALSE(debug.empty());
  // Only the names of the top-level members are shown. "nfc" appears by name, and nothing from
  // inside it does.
  EXPECT_EQ(debug.back(),
            "Storing result for instruction document: "
            "{documentType, documentVersion, issuingCountry, nfc, sides}.");
  // All debug records are searched, including those written before the store, for the chip key,
  // the access number and the country.
  for (const auto& message : debug) {
    EXPECT_EQ(message.find("chip-secret"), std::string::npos) << message;
    EXPECT_EQ(message.find("123456"), std::string::npos) << message;
    EXPECT_EQ(message.find("FRA"), std::string::npos) << message;
  }
}

struct CompleteDataRow {
  std::string name;
  Steps steps;
  std::vector<std::string> outputs;                          // one per instruction, in order
  std::vector<std::pair<std::string, std::string>> results;  // key, type
};

class ClassicCompleteDataTest : public ::testing::TestWithParam<CompleteDataRow> {};

TEST_P(ClassicCompleteDataTest, MapsTheOutputsByModuleUnderTheStepKeys) {
  const auto& row = GetParam();
  ClassicRun run(row.steps);
  // A row may give fewer outputs than there are instructions, as NothingStored does. The remaining
  // steps then have no entry.
  for (const auto& output : row.outputs) run.finishStep(output);
  std::vector<std::pair<std::string, std::string>> results;
  for (const auto& [key, result] : run.navigator.completeData({})) {
    results.emplace_back(key, result->type());
  }
  // Compared as a sequence, so a row has to list its results in the order in which they are
  // iterated.
  EXPECT_EQ(results, row.results);
}

// The document steps disable NFC so that the outputs line up with the steps. With the default
// policy the second output would go to the NFC step. An output that is null, cannot be decoded or
// has an id that is no UUID leaves its result out, and completeData() does not throw.
INSTANTIATE_TEST_SUITE_P(
    Cases, ClassicCompleteDataTest,
    ::testing::Values(
        CompleteDataRow{
            "OnlyDocumentAndFaceGiveResults",
            {testing::welcomeStep(), testing::consentStep(),
             testing::documentStep(portica::NFCPolicy::disabled), testing::facePhotoStep(),
             testing::proofOfAddressStep(R"({"type": "proofOfAddress"})")},
            {"{}", "{}", documentOutput(), faceOutput(), R"({"sides": {}})"},
            {{"document", "document"}, {"facePhoto", "facePhoto"}}},
        CompleteDataRow{"CustomKeys",
                        {testing::documentStep(portica::NFCPolicy::disabled, "idCard"),
                         testing::facePhotoStep("selfie")},
                        {documentOutput(), faceOutput()},
                        {{"idCard", "document"}, {"selfie", "facePhoto"}}},
        CompleteDataRow{
            "AFaceIdThatIsNoUUID", {testing::facePhotoStep()}, {faceOutput("not-a-uuid")}, {}},
        CompleteDataRow{
            "UndecodableFaceAndDocumentOutputs",
            {testing::documentStep(portica::NFCPolicy::disabled), testing::facePhotoStep()},
            {R"({"sides": []})", R"({"id": 5})"},
            {}},
        CompleteDataRow{
            "NullOutputs",
            {testing::documentStep(portica::NFCPolicy::disabled), testing::facePhotoStep()},
            {"null", "null"},
            {}},
        CompleteDataRow{"NothingStored", {testing::facePhotoStep()}, {}, {}}),
    kit::testing::RowName());

// The NFC step's input is read on the executor's thread while the run
// stores outputs on its own.
TEST(ClassicOutputsTest, TheNFCInputMayBeReadWhileOutputsAreStored) {
  ClassicRun run({testing::documentStep(portica::NFCPolicy::required)});
  // The document is current, so the first prefetched instruction is its NFC step. It is copied and
  // outlives the thread, which holds it by reference.
  const auto nfc = run.navigator.prefetch({}).at(0);
  std::jthread reader([&nfc](std::stop_token stop) {
    while (!stop.stop_requested()) {
      try {
        nfc.input();
      } catch (const portica::IdvError&) {
      }
    }
  });
  // No move is made, so each store replaces the document's output while the reader may be using
  // it.
  for (int i = 0; i < 200; ++i) run.navigator.store(json(documentOutput()), {}, {});
  reader.request_stop();
  // The reader has finished before the last check, which then sees the output of the final store.
  reader.join();
  EXPECT_EQ(nfc.input().asObject()->at("documentType"), JSON("passport"));
}

}  // namespace
}  // namespace core
