// The classic flow's instructions: the steps in order, a consent step put in
// when the service asks for it, an NFC step behind a Document step by its
// policy; the stream with its announcements; the steps' inputs and
// configurations.

#include <gtest/gtest.h>

#include "Core/workflow/classic_navigator.h"
#include "Core/workflow/internal_consent.h"
#include "Core/workflow/tests/classic_navigator_test_support.h"
#include "module-contracts/nfc_module.h"
#include "platform/coding/coding.h"
#include "platform/coding/json_encoder.h"
#include "public-api/idv_error.h"
#include "tests/support/row_name.h"

namespace core {
namespace {

using testing::json;
using testing::Steps;

// One run of the list test. The ids are the complete expected order, so a missing, extra or
// misplaced instruction fails the row. The question count is exact and tells a check that was
// asked and said no (1) from one that was never asked (0), since both give the same ids.
struct InstructionListRow {
  std::string name;
  Steps steps;
  std::optional<SDKConfigResponse> sdkConfig;
  std::optional<bool> consentAnswer;  // none: the check fails
  std::vector<std::string> ids;
  int consentQuestions;
};

class ClassicInstructionListTest : public ::testing::TestWithParam<InstructionListRow> {};

// The first element of the stream, then everything after it.
std::vector<Instruction> instructionList(ClassicNavigator& navigator) {
  // One element is enough here, because instructions() puts the first one on the stream itself.
  // Asking for more would go past what the navigator has sent without a next().
  const auto reading = testing::readAvailable(navigator.instructions({}), 1);
  // A stream that opens with Finish has no instruction to show, so the list is empty. This is what
  // the NoSteps row relies on.
  if (std::holds_alternative<CaptureInstruction::Finish>(reading.elements.at(0).value)) return {};
  std::vector<Instruction> list{reading.elements.at(0).instruction()};
  // prefetch() returns everything behind the current instruction. Together with the first element
  // it gives the whole list, but only as long as nobody has called next() on this navigator.
  for (auto& instruction : navigator.prefetch({})) list.push_back(std::move(instruction));
  return list;
}

// The steps go in through the constructor and the remote configuration through initialize(), which
// has to run before the stream is opened. A navigator that was not initialised would only finish.
TEST_P(ClassicInstructionListTest, TurnsTheStepsIntoInstructions) {
  const auto& row = GetParam();
  auto check = std::make_shared<testing::FixedConsentCheck>(row.consentAnswer);
  ClassicNavigator navigator(std::make_shared<testing::CameraLogRecorder>(), check, row.steps);
  navigator.initialize(row.sdkConfig, {});
  EXPECT_EQ(testing::idsOf(instructionList(navigator)), row.ids);
  // Checked apart from the ids: in NoConsentWhenTheCheckFails the check throws, and the list still
  // comes out as if consent were not required, with the question counted.
  EXPECT_EQ(check->asked, row.consentQuestions);
}

// A consent step goes directly behind a leading welcome, or to the front when there is none. The
// user is asked only if the remote configuration enables consents and the steps hold no consent
// step yet. The plain documentStep() has the optional policy, which is why "nfc" shows up in the
// first two rows although no step names it. A custom key replaces the id of its own step only:
// with "passport" the instruction behind it is still called "nfc".
INSTANTIATE_TEST_SUITE_P(
    Cases, ClassicInstructionListTest,
    ::testing::Values(InstructionListRow{"ConsentBehindWelcome",
                                         {testing::welcomeStep(), testing::documentStep(),
                                          testing::facePhotoStep()},
                                         testing::consentsEnabled(true),
                                         true,
                                         {"welcome", "consent", "document", "nfc", "facePhoto"},
                                         1},
                      InstructionListRow{"ConsentFirstWithoutWelcome",
                                         {testing::documentStep(), testing::facePhotoStep()},
                                         testing::consentsEnabled(true),
                                         true,
                                         {"consent", "document", "nfc", "facePhoto"},
                                         1},
                      InstructionListRow{"NoConsentWhenNotRequired",
                                         {testing::welcomeStep(), testing::facePhotoStep()},
                                         testing::consentsEnabled(true),
                                         false,
                                         {"welcome", "facePhoto"},
                                         1},
                      InstructionListRow{"NoConsentWhenTheCheckFails",
                                         {testing::welcomeStep(), testing::facePhotoStep()},
                                         testing::consentsEnabled(true),
                                         std::nullopt,
                                         {"welcome", "facePhoto"},
                                         1},
                      InstructionListRow{"ConsentsOffInTheRemoteConfiguration",
                                         {testing::welcomeStep(), testing::facePhotoStep()},
                                         testing::consentsEnabled(false),
                                         true,
                                         {"welcome", "facePhoto"},
                                         0},
                      InstructionListRow{"NoRemoteConfiguration",
                                         {testing::welcomeStep(), testing::facePhotoStep()},
                                         std::nullopt,
                                         true,
                                         {"welcome", "facePhoto"},
                                         0},
                      InstructionListRow{"AConsentStepIsAlreadyThere",
                                         {testing::consentStep(), testing::facePhotoStep()},
                                         testing::consentsEnabled(true),
                                         true,
                                         {"consent", "facePhoto"},
                                         0},
                      InstructionListRow{"NFCDisabled",
                                         {testing::documentStep(portica::NFCPolicy::disabled)},
                                         std::nullopt,
                                         false,
                                         {"document"},
                                         0},
                      InstructionListRow{"NFCRequired",
                                         {testing::documentStep(portica::NFCPolicy::required)},
                                         std::nullopt,
                                         false,
                                         {"document", "nfc"},
                                         0},
                      InstructionListRow{
                          "CustomKeysNameTheSteps",
                          {testing::documentStep(portica::NFCPolicy::optional, "passport"),
                           testing::facePhotoStep("selfie")},
                          std::nullopt,
                          false,
                          {"passport", "nfc", "selfie"},
                          0},
                      InstructionListRow{"NoSteps", {}, std::nullopt, false, {}, 0}),
    kit::testing::RowName());

// The custom keys are chosen so that ids and module names differ. An instruction that took its
// module from the key would be caught here.
TEST(ClassicInstructionTest, EveryInstructionIsManuallyMappedWithoutTaskAndHostedByItsStep) {
  ClassicNavigator navigator(std::make_shared<testing::CameraLogRecorder>(),
                             std::make_shared<testing::FixedConsentCheck>(false),
                             {testing::documentStep(portica::NFCPolicy::required, "passport"),
                              testing::facePhotoStep("selfie")});
  // Without a remote configuration no consent step is put in, so the two steps give exactly three
  // instructions: passport, nfc and selfie.
  navigator.initialize(std::nullopt, {});
  const auto list = instructionList(navigator);
  // This has to be an ASSERT, since the lines below index the list and would read past its end if
  // an instruction were missing.
  ASSERT_EQ(list.size(), 3u);
  for (const auto& instruction : list) {
    EXPECT_EQ(instruction.taskDefinitionId, std::nullopt);
    EXPECT_EQ(instruction.webBridgeVersion, WebBridgeVersion::manuallyMapped);
  }
  // The module follows the kind of step, not its key: "passport" runs on the document module and
  // "selfie" on the facePhoto module.
  EXPECT_EQ(list[0].module, portica::Module::hosted("document", "1"));
  EXPECT_EQ(list[1].module, portica::Module::hosted("nfc", "1"));
  EXPECT_EQ(list[2].module, portica::Module::hosted("facePhoto", "1"));
  // The NFC step is set up like the document step it follows.
  EXPECT_EQ(list[1].configuration, list[0].configuration);
  // The policy given as the enum value required appears as the text "Required". Both sides are
  // compared as parsed JSON, so the spacing of the literal does not matter.
  EXPECT_EQ(list[0].configuration,
            json(R"({"captureType":"photo","nfcPolicy":"Required","uploadFallback":false})"));
  // input() is a call and not a stored value, so it is worked out when asked. The document step's
  // input keeps its taskId member and leaves it empty, matching the instruction's missing task
  // definition.
  EXPECT_EQ(list[0].input(), json(R"({"taskId":""})"));
  EXPECT_EQ(list[2].configuration, json(R"({"showIntro":true})"));
  // The face photo step takes no input, which is expressed as JSON null and not as an empty
  // object.
  EXPECT_EQ(list[2].input(), JSON::null());
}

// A step the welcome screen cannot name.
class ExternalStep final : public portica::Step {
 public:
  const portica::Module& module() const override { return module_; }
  const std::string& key() const override { return key_; }
  // Only the key is written. The missing "options" member is what the test below depends on when
  // it expects a null configuration for this step.
  void encode(platform::Encoder& encoder) const override {
    auto object = encoder.container();
    object.encode("key", key_);
  }

 private:
  // An external module is identified by its page and has no capture module name, so the welcome
  // screen has nothing to list for it.
  portica::Module module_ = portica::Module::external("https://127.0.0.1/page");
  std::string key_ = "external";
};

// The steps mix one of each case that matters: an external module, a document that brings an NFC
// step with it, a custom key, and a consent step that the navigator adds by itself.
TEST(ClassicInstructionTest, TheWelcomeScreenListsTheCaptureModulesOfTheIntegratorsSteps) {
  ClassicNavigator navigator(std::make_shared<testing::CameraLogRecorder>(),
                             std::make_shared<testing::FixedConsentCheck>(true),
                             {testing::welcomeStep(), std::make_shared<const ExternalStep>(),
                              testing::documentStep(), testing::facePhotoStep("selfie")});
  navigator.initialize(testing::consentsEnabled(true), {});
  const auto list = instructionList(navigator);
  // Six instructions come from four steps. The external step keeps its place and its key, and the
  // indexes used below depend on this order.
  ASSERT_EQ(testing::idsOf(list), (std::vector<std::string>{"welcome", "consent", "external",
                                                            "document", "nfc", "selfie"}));
  // Three names for six instructions: "external" has no capture module, while "consent" and "nfc"
  // were added by the navigator and are not the integrator's steps. The face photo is listed by
  // its module, "facePhoto", and not by its key "selfie".
  EXPECT_EQ(list[0].configuration,
            json(R"({"modules":["welcome","document","facePhoto"],"variant":"classic"})"));
  // Options that have no "options" member are null; the consent step's are {}.
  EXPECT_EQ(list[2].configuration, JSON::null());
  EXPECT_EQ(list[1].configuration, JSON::emptyObject());
  EXPECT_EQ(list[1].module, portica::Module::hosted("consent", "1"));
}

// Each include entry changes its member name from proofOfAddressType to documentType and gains an
// allCountries flag. Two steps of the same kind are used so that one has options and the other has
// none.
TEST(ClassicInstructionTest, ProofOfAddressSelectionsBecomeTheModulesFilter) {
  ClassicNavigator navigator(
      std::make_shared<testing::CameraLogRecorder>(),
      std::make_shared<testing::FixedConsentCheck>(false),
      {testing::proofOfAddressStep(R"({"type": "proofOfAddress", "options":
          {"proofOfAddressFiltering": {"include": [
            {"proofOfAddressType": "gas_bill", "issuingCountry": "GBR"},
            {"proofOfAddressType": "utility_bill"}]}}})"),
       testing::proofOfAddressStep(R"({"type": "proofOfAddress", "key": "poa2"})")});
  navigator.initialize(std::nullopt, {});
  const auto list = instructionList(navigator);
  ASSERT_EQ(list.size(), 2u);
  // allCountries is derived from the country: gas_bill names GBR and gets false, utility_bill
  // names no country and gets true, with issuingCountry left out altogether.
  EXPECT_EQ(list[0].configuration, json(R"({"filter": {"include": [
      {"documentType": "gas_bill", "issuingCountry": "GBR", "allCountries": false},
      {"documentType": "utility_bill", "allCountries": true}]}})"));
  // Without options this step still has an empty object as its configuration, unlike the external
  // step above, whose configuration is null.
  EXPECT_EQ(list[1].configuration, JSON::emptyObject());
}

// One entry that cannot be mapped must not cost the integrator the entries that can, so the filter
// is checked for what remains as well as for the log record.
TEST(ClassicInstructionTest, AProofOfAddressTypeTheModuleLacksIsLoggedAndDropped) {
  auto logger = std::make_shared<testing::CameraLogRecorder>();
  // The builder is used directly, because the filter mapping needs only the logger and the options
  // passed to it. The empty second argument and the null third one are enough for these calls.
  ClassicInstructionBuilder builder(logger, {}, nullptr);
  portica::ProofOfAddress::ProofOfAddressOptions options;
  // 999 stands for a type the module does not have. It is placed before the good entry, so a
  // mapping that stopped at the first failure would return an empty list.
  options.proofOfAddressFiltering = portica::ProofOfAddress::ProofOfAddressFiltering{
      {{static_cast<portica::ProofOfAddressType>(999), std::nullopt},
       {portica::ProofOfAddressType::waterBill, "FRA"}}};
  const auto filter = builder.mapProofOfAddressFilter(options);
  ASSERT_TRUE(filter.has_value());
  ASSERT_TRUE(filter->include.has_value());
  // Two entries went in and one comes out. The size is asserted first because at(0) below would
  // throw on an empty list.
  ASSERT_EQ(filter->include->size(), 1u);
  EXPECT_EQ(filter->include->at(0).documentType, covenary::ProofOfAddressType::waterBill);
  // Exactly one error is expected, so the good entry must not log one. The type has no text to
  // show, hence the empty quotes.
  EXPECT_EQ(testing::messagesAt(*logger, Logging::Level::error),
            std::vector<std::string>{"❗️ Failed to map POA type ''"});

  // An include list that is present but empty stays an empty list. It must not turn into a missing
  // filter, which is the result for options without any filtering, as the last check shows.
  options.proofOfAddressFiltering->include.clear();
  const auto empty = builder.mapProofOfAddressFilter(options);
  ASSERT_TRUE(empty && empty->include);
  EXPECT_TRUE(empty->include->empty());
  EXPECT_EQ(builder.mapProofOfAddressFilter({}), std::nullopt);
}

// One document output and the NFC input it has to produce. The policy belongs to the row because
// it decides the input's "required" member.
struct NFCInputRow {
  std::string name;
  portica::NFCPolicy policy;
  std::string documentOutput;
  std::string input;
};

class ClassicNFCInputTest : public ::testing::TestWithParam<NFCInputRow> {};

// The instruction list is built before any output exists, and the input is read from the same
// instruction afterwards. This shows that input() looks up the stored output at the time of the
// call.
TEST_P(ClassicNFCInputTest, IsMadeFromTheDocumentOutputOfItsStep) {
  const auto& row = GetParam();
  ClassicNavigator navigator(std::make_shared<testing::CameraLogRecorder>(),
                             std::make_shared<testing::FixedConsentCheck>(false),
                             {testing::documentStep(row.policy, "passport")});
  navigator.initialize(std::nullopt, {});
  const auto list = instructionList(navigator);
  // Both policies used in the rows bring an NFC step with them. A row with the disabled policy
  // would stop here, having only the document instruction.
  ASSERT_EQ(list.size(), 2u);
  // No next() has been called, so the document is still the current instruction and the output is
  // stored under its key, "passport". That is where the NFC input has to look for it.
  navigator.store(json(row.documentOutput), {}, {});
  EXPECT_EQ(list[1].input(), json(row.input));
}

// The chip values are lifted out of the "nfc" part to the top level, while "can" and "sides" are
// left out. Without that part the key becomes an empty string, and the other chip members, like a
// missing documentVersion, are absent and not null.
INSTANTIATE_TEST_SUITE_P(
    Cases, ClassicNFCInputTest,
    ::testing::Values(
        NFCInputRow{"RequiredWithChipData", portica::NFCPolicy::required,
                    R"({"documentType": "passport", "documentVersion": "2", "issuingCountry":
                        "FRA", "sides": {}, "nfc": {"key": "k", "can": "123456", "canLength":
                        6, "hasPin": false, "pinLength": 4, "aaChallenge": [1, 2]}})",
                    R"({"aaChallenge": [1, 2], "canLength": 6, "documentType": "passport",
                        "documentVersion": "2", "hasPin": false, "issuingCountry": "FRA",
                        "key": "k", "pinLength": 4, "required": true})"},
        NFCInputRow{"OptionalWithoutChipData", portica::NFCPolicy::optional,
                    R"({"documentType": "passport", "issuingCountry": "FRA", "sides": {}})",
                    R"({"documentType": "passport", "issuingCountry": "FRA", "key": "",
                        "required": false})"}),
    kit::testing::RowName());

// Building the list must succeed even though the NFC step cannot have an input yet. The error
// comes only when the input is asked for.
TEST(ClassicInstructionTest, TheNFCInputBeforeTheDocumentOutputIsAnError) {
  ClassicNavigator navigator(std::make_shared<testing::CameraLogRecorder>(),
                             std::make_shared<testing::FixedConsentCheck>(false),
                             {testing::documentStep()});
  navigator.initialize(std::nullopt, {});
  const auto list = instructionList(navigator);
  ASSERT_EQ(list.size(), 2u);
  try {
    list[1].input();
    // Reached only if input() returned. Without it, a call that did not throw would let the test
    // pass with nothing checked.
    FAIL() << "the input was given";
  } catch (const portica::IdvError& error) {
    EXPECT_EQ(error.type(), portica::IdvErrorType::genericException);
    EXPECT_EQ(error.message(), "Failed to decode document output, when processing NFC step");
  }
  // A null document output is no output either.
  navigator.store(JSON::null(), {}, {});
  // The same instruction is asked again, now with an entry in the store, and still refuses. The
  // presence of an entry is therefore not enough.
  EXPECT_THROW(list[1].input(), portica::IdvError);
}

// One position in a fixed flow. What the element announces and what prefetch() returns are
// separate expectations, because the first holds at most one instruction and the second all that
// are left.
struct PrefetchRow {
  std::string name;
  int moves;                           // next() calls after the first element
  std::vector<std::string> announced;  // with the element of the last move
  std::vector<std::string> prefetch;
};

class ClassicPrefetchTest : public ::testing::TestWithParam<PrefetchRow> {};

TEST_P(ClassicPrefetchTest, AnnouncesOneAheadAndPrefetchesTheRest) {
  const auto& row = GetParam();
  ClassicNavigator navigator(
      std::make_shared<testing::CameraLogRecorder>(),
      std::make_shared<testing::FixedConsentCheck>(true),
      {testing::welcomeStep(), testing::documentStep(), testing::facePhotoStep()});
  navigator.initialize(testing::consentsEnabled(true), {});
  // The stream is opened once and read only after the moves, so the elements sent by next() have
  // to wait in the channel.
  const auto channel = navigator.instructions({});
  for (int i = 0; i < row.moves; ++i) navigator.next({});
  // Opening the stream sends one element and each move sends another: two moves make three
  // elements, and the last one belongs to the current position.
  const auto reading = testing::readAvailable(channel, static_cast<std::size_t>(row.moves) + 1);
  // std::get throws if the element is a Finish. The flow has five instructions, so a row may make
  // at most four moves.
  const auto& last = std::get<CaptureInstruction::Next>(reading.elements.back().value);
  EXPECT_EQ(testing::idsOf(last.prefetch), row.announced);
  EXPECT_EQ(testing::idsOf(navigator.prefetch({})), row.prefetch);
}

// The flow is welcome, consent, document, nfc, facePhoto. After two moves it stands at document:
// the element announces nfc, and prefetch() returns nfc and facePhoto. The announced instruction
// is thus the first of the prefetched ones, and both lists are empty at the last.
INSTANTIATE_TEST_SUITE_P(
    Cases, ClassicPrefetchTest,
    ::testing::Values(
        PrefetchRow{"AtWelcome", 0, {"consent"}, {"consent", "document", "nfc", "facePhoto"}},
        PrefetchRow{"AtConsent", 1, {"document"}, {"document", "nfc", "facePhoto"}},
        PrefetchRow{"AtDocument", 2, {"nfc"}, {"nfc", "facePhoto"}},
        PrefetchRow{"AtNFC", 3, {"facePhoto"}, {"facePhoto"}}, PrefetchRow{"AtTheLast", 4, {}, {}}),
    kit::testing::RowName());

// With consents off and NFC disabled the three steps give three instructions, so the positions in
// the stream can be counted directly.
TEST(ClassicStreamTest, AnnouncesTheNextInstructionAndFinishesAfterTheLast) {
  auto logger = std::make_shared<testing::CameraLogRecorder>();
  ClassicNavigator navigator(
      logger, std::make_shared<testing::FixedConsentCheck>(false),
      {testing::welcomeStep(), testing::documentStep(portica::NFCPolicy::disabled),
       testing::facePhotoStep()});
  navigator.initialize(std::nullopt, {});
  const auto channel = navigator.instructions({});
  EXPECT_EQ(testing::idsOf(navigator.prefetch({})),
            (std::vector<std::string>{"document", "facePhoto"}));
  navigator.next({});
  navigator.next({});
  // Two moves lead to facePhoto, the last instruction. It is still to be done, but nothing is left
  // behind it to prepare.
  EXPECT_TRUE(navigator.prefetch({}).empty());
  navigator.next({});
  // Five reads for four elements: three instructions and the Finish. The fifth read is there to
  // see the end of the stream, without which "ended" would stay false.
  const auto reading = testing::readAvailable(channel, 5);
  ASSERT_EQ(reading.elements.size(), 4u);
  EXPECT_TRUE(reading.ended);
  const auto& first = std::get<CaptureInstruction::Next>(reading.elements[0].value);
  EXPECT_EQ(first.instruction.id, "welcome");
  EXPECT_EQ(testing::idsOf(first.prefetch), std::vector<std::string>{"document"});
  const auto& third = std::get<CaptureInstruction::Next>(reading.elements[2].value);
  EXPECT_EQ(third.instruction.id, "facePhoto");
  EXPECT_TRUE(third.prefetch.empty());
  const auto& finish = std::get<CaptureInstruction::Finish>(reading.elements[3].value);
  // The Finish element carries an instruction of its own, "complete", which is not one of the
  // steps and never appears in a prefetch list.
  EXPECT_EQ(finish.instruction.id, "complete");
  EXPECT_TRUE(navigator.prefetch({}).empty());
  // Further moves are only logged.
  navigator.next({});
  EXPECT_EQ(testing::messagesAt(*logger, Logging::Level::debug).back(),
            "No more instructions, finishing.");
}

// Two different reasons for having no instructions must look the same to the reader: a navigator
// with a step that was never initialised, and an initialised one without steps.
TEST(ClassicStreamTest, WithoutInstructionsTheStreamOnlyFinishes) {
  ClassicNavigator uninitialised(std::make_shared<testing::CameraLogRecorder>(),
                                 std::make_shared<testing::FixedConsentCheck>(false),
                                 {testing::facePhotoStep()});
  ClassicNavigator empty(std::make_shared<testing::CameraLogRecorder>(),
                         std::make_shared<testing::FixedConsentCheck>(false), {});
  empty.initialize(std::nullopt, {});
  for (ClassicNavigator* navigator : {&uninitialised, &empty}) {
    // The second read finds the end of the stream, so Finish is the only element and the reader is
    // not left waiting.
    const auto reading = testing::readAvailable(navigator->instructions({}), 2);
    ASSERT_EQ(reading.elements.size(), 1u);
    EXPECT_TRUE(reading.ended);
    EXPECT_EQ(std::get<CaptureInstruction::Finish>(reading.elements[0].value).instruction.id,
              "complete");
  }
}

// preInitialize() is called first and needs nothing from initialize(). Both return the same token,
// so it says nothing about the remote configuration.
TEST(ClassicStreamTest, TheClientConfigurationIsAPlaceholder) {
  ClassicNavigator navigator(std::make_shared<testing::CameraLogRecorder>(),
                             std::make_shared<testing::FixedConsentCheck>(false), {});
  EXPECT_EQ(navigator.preInitialize().token, "placeholder");
  EXPECT_EQ(navigator.initialize(std::nullopt, {}).token, "placeholder");
}

}  // namespace
}  // namespace core
