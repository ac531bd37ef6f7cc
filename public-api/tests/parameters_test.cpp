/*
 * Checks how the two parameter sets, their shared configuration and the list of steps are read
 * from JSON and written back. A list element arrives either flat, with the step's members beside
 * its type, or nested, with the step's own JSON as base64 under value; the built-in steps are
 * written in nested form. Small helpers build such elements and unpack them again, and row tables
 * drive the accepted and the rejected forms. Later tests cover steps of an unknown kind, a null
 * step pointer, outer coder settings, and one full handwritten set taken through reading, writing
 * and a second reading.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "public-api/any_step.h"
#include "public-api/any_step_error.h"
#include "public-api/classic_parameters.h"
#include "public-api/document.h"
#include "public-api/face_motion.h"
#include "public-api/face_photo.h"
#include "public-api/face_video.h"
#include "public-api/proof_of_address.h"
#include "public-api/talven_parameters.h"
#include "public-api/tests/coding_checks.h"
#include "public-api/welcome.h"
#include "tests/support/row_name.h"

namespace portica {
namespace {

using checks::base64;
using checks::decoded;
using checks::encoded;
using checks::Failure;
using checks::Kind;

// Theme, localisation and certificate pinning are absent here because they have no default and are
// left out when unset.
constexpr auto kDefaultConfiguration =
    R"({"disableAnalytics":false,"navigation":{"navigationBar":"BackAndExit"}})";

// A step list element in nested form.
std::string nested(const std::string& tag, const std::string& step) {
  // The tag and the inner step are separate arguments so that a test can let them disagree, as
  // NestedValueOfAnotherKind does.
  return R"({"type":")" + tag + R"(","value":")" + base64(step) + R"("})";
}

std::string classicWith(const std::string& element) {
  // The token is filled in and the element is the sole one, so a failure can be expected at
  // steps[0].
  return R"({"sdkToken":"t","steps":[)" + element + "]}";
}

// The inner JSON of each "steps" element of an encoded parameter set.
std::vector<std::string> innerSteps(const std::string& parametersJson) {
  // Needs each element to carry value as valid base64, since the lookup and the decoded result are
  // used unchecked. It also works on snake case output, because neither steps nor value changes
  // under that conversion.
  const auto document = nlohmann::json::parse(parametersJson);
  std::vector<std::string> steps;
  for (const auto& element : document.at("steps")) {
    steps.push_back(platform::Data::fromBase64(element["value"].get<std::string>())->toString());
  }
  return steps;
}

// The written form differs from the one read wherever defaults are filled in or members are
// reordered, so a row holds both.
struct ConfigurationRow {
  std::string name;
  std::string json;
  std::string expected;
};

// Lets the test framework print a failing parameter by its name; without it the parameter would be
// dumped as raw bytes.
std::ostream& operator<<(std::ostream& out, const ConfigurationRow& row) {
  return out << row.name;
}

class ConfigurationTest : public ::testing::TestWithParam<ConfigurationRow> {};

TEST_P(ConfigurationTest, ReadsDefaultsAndWritesBack) {
  EXPECT_EQ(encoded(decoded<Configuration>(GetParam().json)), GetParam().expected);
}

// Missing and null members give the same defaults, but an empty localisation object is kept as {}
// and not dropped. The last row lists the members in reverse, certificatePinning first and
// disableAnalytics last, also within localisation, and expects them written in the fixed order.
INSTANTIATE_TEST_SUITE_P(
    Forms, ConfigurationTest,
    ::testing::Values(
        ConfigurationRow{"Empty", "{}", kDefaultConfiguration},
        ConfigurationRow{"AllNull",
                         R"({"disableAnalytics":null,"theme":null,"localisation":null,)"
                         R"("navigation":null,"certificatePinning":null})",
                         kDefaultConfiguration},
        ConfigurationRow{"EmptyLocalisationStaysPresent", R"({"localisation":{"language":null}})",
                         R"({"disableAnalytics":false,"localisation":{},)"
                         R"("navigation":{"navigationBar":"BackAndExit"}})"},
        ConfigurationRow{"EveryMemberInDeclarationOrder",
                         R"({"certificatePinning":{"publicKeyHashes":["h1","h2"]},)"
                         R"("navigation":{"navigationBar":"BackOnly"},)"
                         R"("localisation":{"overrides":{"fr":{"k.title":"Titre"}},)"
                         R"("allowedLanguages":["fr","en"],"language":"fr"},)"
                         R"("theme":{"mode":"Dark"},"disableAnalytics":true})",
                         R"({"disableAnalytics":true,"theme":{"mode":"Dark"},)"
                         R"("localisation":{"language":"fr","allowedLanguages":["fr","en"],)"
                         R"("overrides":{"fr":{"k.title":"Titre"}}},)"
                         R"("navigation":{"navigationBar":"BackOnly"},)"
                         R"("certificatePinning":{"publicKeyHashes":["h1","h2"]}})"}),
    kit::testing::RowName());

class ConfigurationFailureTest : public ::testing::TestWithParam<Failure> {};

TEST_P(ConfigurationFailureTest, Fails) {
  checks::expectFailure<Configuration>(GetParam());
}

// Values are not coerced: 0 is not taken for false, and the text dark is not taken for a theme.
// Raw values are case sensitive, so backOnly fails where BackOnly is read. Paths join member names
// and map keys with dots, so the text under k in fr is reported at localisation.overrides.fr.k.
INSTANTIATE_TEST_SUITE_P(
    Rejected, ConfigurationFailureTest,
    ::testing::Values(
        Failure{"NavigationBarInLowerCamelCase", R"({"navigation":{"navigationBar":"backOnly"}})",
                Kind::dataCorrupted, "navigation.navigationBar"},
        Failure{"NavigationWithoutBar", R"({"navigation":{}})", Kind::keyNotFound, "navigation",
                "navigationBar"},
        Failure{"PinningWithoutHashes", R"({"certificatePinning":{}})", Kind::keyNotFound,
                "certificatePinning", "publicKeyHashes"},
        Failure{"AnalyticsSwitchNotABoolean", R"({"disableAnalytics":0})", Kind::typeMismatch,
                "disableAnalytics"},
        Failure{"ThemeNotAnObject", R"({"theme":"dark"})", Kind::typeMismatch, "theme"},
        Failure{"OverrideTextNotText", R"({"localisation":{"overrides":{"fr":{"k":1}}}})",
                Kind::typeMismatch, "localisation.overrides.fr.k"}),
    kit::testing::RowName());

// This suite is apart from the parameterised one despite the shared name, since that one runs as
// Forms/ConfigurationTest; the fixture class is not used here.
TEST(ConfigurationTest, DefaultsAreTheConstants) {
  const Configuration configuration;
  EXPECT_EQ(configuration.disableAnalytics, Configuration::Constants::defaultDisableAnalytics);
  // Pins the constant itself; the comparison above would still hold if both changed together.
  EXPECT_FALSE(Configuration::Constants::defaultDisableAnalytics);
  EXPECT_EQ(configuration.navigation, Navigation{NavigationBar::backAndExit});
  EXPECT_EQ(Configuration::Constants::defaultNavigation, Navigation{NavigationBar::backAndExit});
  EXPECT_EQ(encoded(configuration), kDefaultConfiguration);
}

TEST(TalvenParametersTest, ConfigurationDefaultsWhenMissingOrNull) {
  const auto expected =
      std::string(R"({"sdkToken":"token","configuration":)") + kDefaultConfiguration + "}";
  EXPECT_EQ(encoded(decoded<TalvenParameters>(R"({"sdkToken":"token"})")), expected);
  EXPECT_EQ(encoded(decoded<TalvenParameters>(R"({"configuration":null,"sdkToken":"token"})")),
            expected);
  checks::expectFailure<TalvenParameters>(
      {"NoToken", R"({"configuration":{}})", Kind::keyNotFound, "<root>", "sdkToken"});
}

TEST(ClassicParametersTest, ConfigurationDefaultsAndStepsAreRequired) {
  const auto parameters = decoded<ClassicParameters>(R"({"sdkToken":"t","steps":[]})");
  EXPECT_EQ(parameters.sdkToken(), "t");
  EXPECT_TRUE(parameters.steps().empty());
  EXPECT_EQ(encoded(parameters.configuration()), kDefaultConfiguration);
  EXPECT_EQ(encoded(parameters), std::string(R"({"sdkToken":"t","configuration":)") +
                                     kDefaultConfiguration + R"(,"steps":[]})");

  checks::expectFailure<ClassicParameters>(
      {"NoSteps", R"({"sdkToken":"t"})", Kind::keyNotFound, "<root>", "steps"});
  checks::expectFailure<ClassicParameters>(
      {"StepsNotAList", R"({"sdkToken":"t","steps":{}})", Kind::typeMismatch, "steps"});
  checks::expectFailure<ClassicParameters>(
      {"ElementWithoutType", classicWith(R"({"key":"k"})"), Kind::keyNotFound, "steps[0]", "type"});
}

template <class S>
bool isA(const Step& step) {
  // The pointer form of the cast yields null for another kind, giving false instead of an
  // exception.
  return dynamic_cast<const S*>(&step) != nullptr;
}

// The element is the complete list entry, flat or nested; isKind holds an isA instance for the
// expected class, and the last two members are compared with what the decoded step reports.
struct ElementRow {
  std::string name;
  std::string element;
  std::function<bool(const Step&)> isKind;
  std::string key;
  std::string moduleName;
};

std::ostream& operator<<(std::ostream& out, const ElementRow& row) {
  return out << row.name;
}

class StepElementTest : public ::testing::TestWithParam<ElementRow> {};

TEST_P(StepElementTest, ReadsTheKindOfItsTag) {
  const auto parameters = decoded<ClassicParameters>(classicWith(GetParam().element));
  // Stops here on a wrong size, since front() on an empty list is undefined.
  ASSERT_EQ(parameters.steps().size(), 1u);
  const Step& step = *parameters.steps().front();
  EXPECT_TRUE(GetParam().isKind(step));
  EXPECT_EQ(step.key(), GetParam().key);
  // Module equality includes the version, so this also checks that a step read without one gets
  // version 1.
  EXPECT_EQ(step.module(), Module::hosted(GetParam().moduleName, "1"));
}

// A missing key falls back to the step's type: welcome gives the key welcome, and the inner type
// liveness gives the key liveness. A null value counts as no value, so FlatWithNullValue is read
// flat and takes its key p from beside it.
INSTANTIATE_TEST_SUITE_P(
    Forms, StepElementTest,
    ::testing::Values(
        ElementRow{"FlatWelcome", R"({"type":"welcome"})", isA<Welcome>, "welcome", "welcome"},
        ElementRow{"FlatDocumentWithKey", R"({"type":"document","key":"anything"})", isA<Document>,
                   "anything", "document"},
        ElementRow{"FlatWithNullValue", R"({"type":"proofOfAddress","value":null,"key":"p"})",
                   isA<ProofOfAddress>, "p", "proofOfAddress"},
        ElementRow{"NestedFacePhoto",
                   nested("facePhoto",
                          R"({"type":"facePhoto","options":{"showIntro":false},"key":"selfie"})"),
                   isA<FacePhoto>, "selfie", "facePhoto"},
        // The tag picks the kind; the step's own "type" names its module.
        ElementRow{"NestedKindFromTagModuleFromInnerType",
                   nested("faceMotion", R"({"type":"liveness"})"), isA<FaceMotion>, "liveness",
                   "liveness"},
        // Members beside a nested value are not read.
        ElementRow{"NestedIgnoresOuterMembers",
                   R"({"type":"faceVideo","key":"outer","value":")" +
                       base64(R"({"type":"faceVideo","key":"inner"})") + R"("})",
                   isA<FaceVideo>, "inner", "faceVideo"}),
    kit::testing::RowName());

TEST(StepElementTest, DocumentInFlatFormTakesDefaultOptions) {
  const auto parameters =
      decoded<ClassicParameters>(classicWith(R"({"type":"document","key":"d"})"));
  // Cast to a reference, a step of another kind would throw std::bad_cast and fail the test
  // instead of leaving a null pointer to read through.
  const auto& document = dynamic_cast<const Document&>(*parameters.steps().front());
  EXPECT_EQ(document.options().nfcPolicy, NFCPolicy::optional);
  EXPECT_FALSE(document.options().documentFiltering.has_value());
}

class StepElementFailureTest : public ::testing::TestWithParam<Failure> {};

TEST_P(StepElementFailureTest, Fails) {
  checks::expectFailure<ClassicParameters>(GetParam());
}

// The path tells which decoder failed. Flat members belong to the outer text and are reported
// below steps[0], while a nested value is parsed alone and starts again at the root. A faceVideo
// may leave options out altogether, as the fixture further down does, but once options are given,
// showIntro alone is not enough and recordAudio is reported as missing. The last row puts its
// fault in the second element, hence steps[1].
INSTANTIATE_TEST_SUITE_P(
    Rejected, StepElementFailureTest,
    ::testing::Values(
        Failure{"ValueNotBase64", classicWith(R"({"type":"welcome","value":"not base64"})"),
                Kind::dataCorrupted, "steps[0].value"},
        Failure{"TypeNotText", classicWith(R"({"type":["welcome"]})"), Kind::typeMismatch,
                "steps[0].type"},
        // Errors inside a nested value come from its own decoder, with its own paths.
        Failure{"NestedBytesNotJson", classicWith(nested("welcome", "{\"type\":")),
                Kind::dataCorrupted, "<root>"},
        Failure{"NestedStepWithoutType", classicWith(nested("facePhoto", R"({"key":"k"})")),
                Kind::keyNotFound, "<root>", "type"},
        // Written back under the inner kind, it would read as that kind with
        // the options of the outer one.
        Failure{"NestedValueOfAnotherKind",
                classicWith(nested("faceVideo", R"({"type":"document"})")), Kind::dataCorrupted,
                "steps[0].value", "The step's value is of another kind than its type."},
        Failure{"FlatFaceVideoMissingOption",
                classicWith(R"({"type":"faceVideo","options":{"showIntro":false}})"),
                Kind::keyNotFound, "steps[0].options", "recordAudio"},
        Failure{"OneBadElementFailsTheSet",
                R"({"sdkToken":"t","steps":[{"type":"welcome"},)"
                R"({"type":"document","options":{"nfcPolicy":"Sometimes"}}]})",
                Kind::dataCorrupted, "steps[1].options.nfcPolicy"}),
    kit::testing::RowName());

TEST(StepElementTest, UnknownTagFailsWithOrWithoutValue) {
  // The third element holds a readable step under a tag that names no kind: selfie is refused
  // although the inner type facePhoto is known.
  const std::vector<std::string> elements = {
      R"({"type":"Welcome"})",
      R"({"type":"consent","key":"c"})",
      nested("selfie", R"({"type":"facePhoto"})"),
      nested("", R"({"type":"welcome"})"),
  };
  for (const auto& element : elements) {
    try {
      (void)decoded<ClassicParameters>(classicWith(element));
      // Reached only when no exception came. Exceptions of another type are not caught, so they
      // fail the test as well.
      ADD_FAILURE() << "decoded " << element;
    } catch (const AnyStepError& error) {
      EXPECT_EQ(error, AnyStepError::unprocessableStep());
      EXPECT_EQ(error.typeName(), "Portica.AnyStepError");
    }
  }
}

// A step kind of another deliverable: coded with its module name as the tag,
// but no parameter set can read it back.
class ConsentStep final : public Step {
 public:
  const Module& module() const override { return module_; }
  const std::string& key() const override { return key_; }
  void encode(platform::Encoder& encoder) const override {
    auto object = encoder.container();
    object.encode("type", module_.name());
    object.encode("key", key_);
  }

 private:
  Module module_ = Module::hosted("consent", "2");
  std::string key_ = "consent";
};

TEST(ClassicParametersTest, ForeignStepKindEncodesButDoesNotDecode) {
  // Writing works with any Step through its virtual methods, whereas reading has to choose a class
  // from the tag, and consent names none it knows.
  const ClassicParameters parameters("t", {std::make_shared<ConsentStep>()}, Configuration{});
  const auto json = encoded(parameters);
  EXPECT_EQ(nlohmann::json::parse(json)["steps"][0]["type"], "consent");
  EXPECT_THROW((void)decoded<ClassicParameters>(json), AnyStepError);
}

TEST(ClassicParametersTest, EmptyStepPointerFailsEncodingInsteadOfCrashing) {
  // The null pointer comes second so that the expected path, steps[1], proves the index is that of
  // the missing step and not just the first.
  const ClassicParameters parameters("t", {std::make_shared<Welcome>(), nullptr}, Configuration{});
  try {
    (void)encoded(parameters);
    ADD_FAILURE() << "encoded a missing step";
  } catch (const platform::EncodingError& error) {
    EXPECT_EQ(error.context().codingPath.description(), "steps[1]");
  }
}

TEST(ClassicParametersTest, NestedStepsUseADefaultCoderWhateverTheOuterSettings) {
  // The options are given by position: showIntro true, recordAudio false, showConfirmation true.
  const ClassicParameters parameters(
      "t",
      {std::make_shared<FaceVideo>("selfieVideo", FaceVideo::FaceVideoOptions{true, false, true})},
      Configuration{});
  platform::JSONEncoder outer;
  // The outer settings would be visible if they leaked inward: the step's keys would read
  // show_intro and record_audio, sorted and spread over lines. The inner text expected below keeps
  // camel case, its own member order and compact form.
  outer.keyEncodingStrategy = platform::KeyEncodingStrategy::convertToSnakeCase;
  outer.outputFormatting =
      platform::OutputFormatting::prettyPrinted | platform::OutputFormatting::sortedKeys;
  const auto json = outer.encodeToString(parameters);
  EXPECT_NE(json.find("\"sdk_token\""), std::string::npos);
  EXPECT_EQ(innerSteps(json),
            std::vector<std::string>{
                R"({"type":"faceVideo","options":{"showIntro":true,"recordAudio":false,)"
                R"("showConfirmation":true},"key":"selfieVideo"})"});

  platform::JSONDecoder decoder;
  // Reverses the outer renaming, so sdk_token is found as sdkToken. The inner step is already in
  // camel case and has to be read back without help from this setting.
  decoder.keyDecodingStrategy = platform::KeyDecodingStrategy::convertFromSnakeCase;
  const auto back = decoder.decode<ClassicParameters>(json);
  const auto& video = dynamic_cast<const FaceVideo&>(*back.steps().front());
  EXPECT_EQ(video.key(), "selfieVideo");
  EXPECT_FALSE(video.options().recordAudio);
}

// A classic parameter set as an integrator might write it by hand: every step
// kind in flat form and a theme.
constexpr auto kClassicFixture = R"({
  "sdkToken": "sdk-token-1",
  "configuration": {
    "disableAnalytics": true,
    "theme": {
      "mode": "Dark",
      "branding": {"text": "Acme Bank"},
      "lightColors": {"backgroundColorMain": "#FFFFFF", "notAToken": "#000000"},
      "dimensions": {"buttonBorderRadius": 12}
    },
    "navigation": {"navigationBar": "BackOnly"}
  },
  "steps": [
    {"type": "welcome"},
    {"type": "document", "key": "identity", "options": {
      "nfcPolicy": "Required",
      "documentFiltering": {"include": [{"documentType": "passport", "issuingCountry": "GBR"}]}}},
    {"type": "proofOfAddress", "options": {"proofOfAddressFiltering": {
      "include": [{"proofOfAddressType": "utility_bill"}]}}},
    {"type": "facePhoto", "options": {"showIntro": false}},
    {"type": "faceVideo", "key": "video"},
    {"type": "faceMotion", "options": {"showIntro": true, "recordAudio": true}}
  ]
})";

TEST(ClassicParametersFixtureTest, ReadsEveryStepKindAndTheTheme) {
  const auto parameters = decoded<ClassicParameters>(kClassicFixture);
  EXPECT_EQ(parameters.sdkToken(), "sdk-token-1");

  const auto& configuration = parameters.configuration();
  EXPECT_TRUE(configuration.disableAnalytics);
  EXPECT_EQ(configuration.navigation.navigationBar, NavigationBar::backOnly);
  ASSERT_TRUE(configuration.theme.has_value());
  EXPECT_EQ(configuration.theme->mode, ThemeMode::dark);
  EXPECT_EQ(configuration.theme->branding->text, "Acme Bank");
  // The fixture also has notAToken among its light colours; a name that matches no token is
  // dropped, not refused.
  EXPECT_EQ(configuration.theme->lightColors,
            (std::map<ColorTokens, std::string>{{ColorTokens::backgroundColorMain, "#FFFFFF"}}));
  EXPECT_EQ(configuration.theme->dimensions->at(DimensionTokens::buttonBorderRadius), 12);

  const auto& steps = parameters.steps();
  // Asserted before the indexing below, which is unchecked.
  ASSERT_EQ(steps.size(), 6u);
  std::vector<std::string> keys;
  for (const auto& step : steps) keys.push_back(step->key());
  // Steps with a key in the fixture keep it, identity and video; the others report their type.
  EXPECT_EQ(keys, (std::vector<std::string>{"welcome", "identity", "proofOfAddress", "facePhoto",
                                            "video", "faceMotion"}));
  EXPECT_TRUE(isA<Welcome>(*steps[0]));
  const auto& document = dynamic_cast<const Document&>(*steps[1]);
  EXPECT_EQ(document.options().nfcPolicy, NFCPolicy::required);
  EXPECT_EQ(document.options().documentFiltering->include->at(0).issuingCountry, "GBR");
  const auto& proof = dynamic_cast<const ProofOfAddress&>(*steps[2]);
  EXPECT_EQ(proof.options().proofOfAddressFiltering->include.at(0).proofOfAddressType,
            ProofOfAddressType::utilityBill);
  EXPECT_FALSE(dynamic_cast<const FacePhoto&>(*steps[3]).options().showIntro);
  // The fixture gives this step no options, so the value is the default.
  EXPECT_TRUE(dynamic_cast<const FaceVideo&>(*steps[4]).options().showConfirmation);
  EXPECT_TRUE(dynamic_cast<const FaceMotion&>(*steps[5]).options().recordAudio);
}

TEST(ClassicParametersFixtureTest, WritesNestedStepsThatReadBackTheSame) {
  // Starts from flat steps, and the writer turns them into nested ones with options and key filled
  // in, so the output cannot be compared with the fixture itself.
  const auto json = encoded(decoded<ClassicParameters>(kClassicFixture));
  const auto document = nlohmann::json::parse(json);
  EXPECT_EQ(document["configuration"]["theme"]["lightColors"],
            nlohmann::json::parse(R"({"backgroundColorMain":"#FFFFFF"})"));
  std::vector<std::string> tags;
  for (const auto& element : document["steps"]) tags.push_back(element["type"]);
  EXPECT_EQ(tags, (std::vector<std::string>{"welcome", "document", "proofOfAddress", "facePhoto",
                                            "faceVideo", "faceMotion"}));
  // Compared as text, which fixes the member order within a step: type, options, key. Welcome has
  // nothing to set and still writes an empty options object.
  EXPECT_EQ(innerSteps(json),
            (std::vector<std::string>{
                R"({"type":"welcome","options":{},"key":"welcome"})",
                R"({"type":"document","options":{"nfcPolicy":"Required","documentFiltering":)"
                R"({"include":[{"documentType":"passport","issuingCountry":"GBR"}]}},)"
                R"("key":"identity"})",
                R"({"type":"proofOfAddress","options":{"proofOfAddressFiltering":)"
                R"({"include":[{"proofOfAddressType":"utility_bill"}]}},"key":"proofOfAddress"})",
                R"({"type":"facePhoto","options":{"showIntro":false},"key":"facePhoto"})",
                R"({"type":"faceVideo","options":{"showIntro":true,"recordAudio":false,)"
                R"("showConfirmation":true},"key":"video"})",
                R"({"type":"faceMotion","options":{"showIntro":true,"recordAudio":true},)"
                R"("key":"faceMotion"})"}));
  // After one pass everything is in written form, so a second pass must change nothing.
  EXPECT_EQ(encoded(decoded<ClassicParameters>(json)), json);
}

}  // namespace
}  // namespace portica
