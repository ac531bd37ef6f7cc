// The six public step kinds share one JSON form; these tables run every kind
// through it.

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>

#include "public-api/document.h"
#include "public-api/face_motion.h"
#include "public-api/face_photo.h"
#include "public-api/face_video.h"
#include "public-api/proof_of_address.h"
#include "public-api/tests/coding_checks.h"
#include "public-api/welcome.h"
#include "tests/support/row_name.h"

namespace portica {
namespace {

using checks::decoded;
using checks::encoded;
using checks::Failure;
using checks::Kind;

// Decodes the text as S and encodes the step that results. Instantiations such as
// reencoded<Document> share one signature whatever S is, so rows for different step kinds can sit
// in the same table. What a step defaults, reorders or drops shows up in the returned text.
template <class S>
std::string reencoded(std::string_view json) {
  return encoded(decoded<S>(json));
}

// A row with its step type erased: S lives on inside the function held by reencode, so the fixture
// and the test body need no template parameter.
struct RoundTrip {
  std::string name;
  // Must be the reencoded<S> of the step kind under test. The type text inside json doesn't select
  // the class, which is how one row can read a faceVideo type as a FacePhoto.
  std::function<std::string(std::string_view)> reencode;
  std::string json;
  // Compared as exact text, so spacing and member order count: type, then options, then key,
  // wherever the input had them.
  std::string expected;
};

// GoogleTest prints a parameter through this operator. Without it the row would be shown as a dump
// of its bytes, which says nothing about the case that failed.
std::ostream& operator<<(std::ostream& out, const RoundTrip& row) {
  return out << row.name;
}

class StepRoundTripTest : public ::testing::TestWithParam<RoundTrip> {};

TEST_P(StepRoundTripTest, ReadsAndWritesBack) {
  // The input is added to the message because a mismatch by itself shows just the written and the
  // expected text.
  EXPECT_EQ(GetParam().reencode(GetParam().json), GetParam().expected) << GetParam().json;
}

// Covers what absent and null members turn into. A missing or null key takes the text of type, not
// a name fixed per class: {"type":"intro"} read as Welcome gets the key "intro". Missing options
// become the defaults of the kind, so a FaceVideo with just a type is written with showIntro true,
// recordAudio false and showConfirmation true. For Document, null options, empty options and a
// null nfcPolicy all end in "Optional". Welcome accepts even an array as its options and writes
// {}.
INSTANTIATE_TEST_SUITE_P(
    Defaults, StepRoundTripTest,
    ::testing::Values(
        RoundTrip{"WelcomeOnlyType", reencoded<Welcome>, R"({"type":"welcome"})",
                  R"({"type":"welcome","options":{},"key":"welcome"})"},
        RoundTrip{"WelcomeOtherType", reencoded<Welcome>, R"({"type":"intro"})",
                  R"({"type":"intro","options":{},"key":"intro"})"},
        RoundTrip{"WelcomeOptionsOfAnyShape", reencoded<Welcome>,
                  R"({"type":"welcome","options":[1,"x"],"key":"hello"})",
                  R"({"type":"welcome","options":{},"key":"hello"})"},
        RoundTrip{"DocumentOnlyType", reencoded<Document>, R"({"type":"document"})",
                  R"({"type":"document","options":{"nfcPolicy":"Optional"},"key":"document"})"},
        RoundTrip{"DocumentOtherType", reencoded<Document>, R"({"type":"passportScan"})",
                  R"({"type":"passportScan","options":{"nfcPolicy":"Optional"},)"
                  R"("key":"passportScan"})"},
        RoundTrip{"DocumentKeyNullTakesType", reencoded<Document>,
                  R"({"key":null,"type":"document","options":null})",
                  R"({"type":"document","options":{"nfcPolicy":"Optional"},"key":"document"})"},
        RoundTrip{"DocumentEmptyOptionsTakeDefaultPolicy", reencoded<Document>,
                  R"({"type":"document","options":{},"key":"id1"})",
                  R"({"type":"document","options":{"nfcPolicy":"Optional"},"key":"id1"})"},
        RoundTrip{"DocumentNullPolicy", reencoded<Document>,
                  R"({"type":"document","options":{"nfcPolicy":null}})",
                  R"({"type":"document","options":{"nfcPolicy":"Optional"},"key":"document"})"},
        RoundTrip{"ProofOfAddressOnlyType", reencoded<ProofOfAddress>,
                  R"({"type":"proofOfAddress"})",
                  R"({"type":"proofOfAddress","options":{},"key":"proofOfAddress"})"},
        RoundTrip{"FacePhotoOnlyType", reencoded<FacePhoto>, R"({"type":"facePhoto"})",
                  R"({"type":"facePhoto","options":{"showIntro":true},"key":"facePhoto"})"},
        RoundTrip{"FacePhotoReadFromAFaceVideoType", reencoded<FacePhoto>,
                  R"({"type":"faceVideo"})",
                  R"({"type":"faceVideo","options":{"showIntro":true},"key":"faceVideo"})"},
        RoundTrip{"FaceVideoOnlyType", reencoded<FaceVideo>, R"({"type":"faceVideo"})",
                  R"({"type":"faceVideo","options":{"showIntro":true,"recordAudio":false,)"
                  R"("showConfirmation":true},"key":"faceVideo"})"},
        RoundTrip{"FaceMotionWithKeyOnly", reencoded<FaceMotion>,
                  R"({"type":"faceMotion","key":"liveness"})",
                  R"({"type":"faceMotion","options":{"showIntro":true,"recordAudio":false},)"
                  R"("key":"liveness"})"}),
    kit::testing::RowName());

// Covers options that are present. Given values survive, false and 0 included: pages 0 is written
// back and not taken for absent. An empty documentFiltering or exclude list stays present as {} or
// [], while a null issuingCountry is left out. Unknown members, such as extra or a top-level
// version, disappear. Output follows a fixed member order, so a filtering read as extend, include,
// exclude comes back as exclude, include, extend.
INSTANTIATE_TEST_SUITE_P(
    GivenOptions, StepRoundTripTest,
    ::testing::Values(
        RoundTrip{"FaceVideoKeepsEveryValue", reencoded<FaceVideo>,
                  R"({"type":"faceVideo","options":{"showIntro":false,"recordAudio":true,)"
                  R"("showConfirmation":false}})",
                  R"({"type":"faceVideo","options":{"showIntro":false,"recordAudio":true,)"
                  R"("showConfirmation":false},"key":"faceVideo"})"},
        RoundTrip{"FaceMotionIgnoresUnknownMembers", reencoded<FaceMotion>,
                  R"({"type":"faceMotion","version":"9","options":{"recordAudio":true,)"
                  R"("showIntro":false,"extra":1}})",
                  R"({"type":"faceMotion","options":{"showIntro":false,"recordAudio":true},)"
                  R"("key":"faceMotion"})"},
        RoundTrip{"DocumentEmptyFilteringStaysEmpty", reencoded<Document>,
                  R"({"type":"document","options":{"nfcPolicy":"Required",)"
                  R"("documentFiltering":{}}})",
                  R"({"type":"document","options":{"nfcPolicy":"Required",)"
                  R"("documentFiltering":{}},"key":"document"})"},
        RoundTrip{"DocumentFilteringInDeclarationOrder", reencoded<Document>,
                  R"({"type":"document","options":{"documentFiltering":{)"
                  R"("extend":[{"pages":0,"country":"GBR","subtitle":"s","title":"t","id":"g1"}],)"
                  R"("include":[{"id":"i","allCountries":false,"issuingCountry":"FRA",)"
                  R"("documentType":"driving_licence"}],"exclude":[]},"nfcPolicy":"Disabled"}})",
                  R"({"type":"document","options":{"nfcPolicy":"Disabled","documentFiltering":{)"
                  R"("exclude":[],"include":[{"documentType":"driving_licence",)"
                  R"("issuingCountry":"FRA","allCountries":false,"id":"i"}],)"
                  R"("extend":[{"id":"g1","title":"t","subtitle":"s","country":"GBR",)"
                  R"("pages":0}]}},"key":"document"})"},
        RoundTrip{"DocumentSelectionWithTypeOnly", reencoded<Document>,
                  R"({"type":"document","options":{"documentFiltering":{)"
                  R"("include":[{"documentType":"passport","issuingCountry":null}]}}})",
                  R"({"type":"document","options":{"nfcPolicy":"Optional","documentFiltering":{)"
                  R"("include":[{"documentType":"passport"}]}},"key":"document"})"},
        RoundTrip{"ProofOfAddressSelectionWithoutCountry", reencoded<ProofOfAddress>,
                  R"({"type":"proofOfAddress","options":{"proofOfAddressFiltering":{)"
                  R"("include":[{"proofOfAddressType":"utility_bill"},)"
                  R"({"proofOfAddressType":"council_tax","issuingCountry":"GBR"}]}}})",
                  R"({"type":"proofOfAddress","options":{"proofOfAddressFiltering":{)"
                  R"("include":[{"proofOfAddressType":"utility_bill"},)"
                  R"({"proofOfAddressType":"council_tax","issuingCountry":"GBR"}]}},)"
                  R"("key":"proofOfAddress"})"}),
    kit::testing::RowName());

// Pairs an expected failure with a check that knows which step type to decode, so one table can
// hold failures of different step kinds.
struct StepFailure {
  // Its values are given in the order name, JSON, kind and path, with the missing key's name added
  // for keyNotFound. In that case the path names the object that lacks the key, not the key
  // itself: a Welcome without type fails at "<root>" with "type".
  Failure failure;
  // The step type can't be recovered from failure, so this has to be set together with it;
  // failing<S> does both.
  std::function<void(const Failure&)> expect;
};

std::ostream& operator<<(std::ostream& out, const StepFailure& row) {
  return out << row.failure.name;
}

class StepFailureTest : public ::testing::TestWithParam<StepFailure> {};

// Has no expectation of its own. The stored function receives the row's failure and checks it for
// the step type it was instantiated with.
TEST_P(StepFailureTest, Fails) {
  GetParam().expect(GetParam().failure);
}

// Builds a row for step type S. S can't be deduced from the argument and must be written out,
// which also lets the rows pass a plain braced list as the Failure.
template <class S>
StepFailure failing(Failure failure) {
  return {std::move(failure), checks::expectFailure<S>};
}

// Separates the failure kinds. A value of the wrong JSON type is a typeMismatch; one of the right
// type that isn't accepted is dataCorrupted, as with "optional" for nfcPolicy or 1.5 for pages.
// Leaving options out gives defaults, but an options object that is present must be complete for
// the face steps: FaceMotion with {} fails on showIntro. Paths count list elements from zero, so
// the bad second entry is include[1]. Names come from a lambda because the row keeps its name
// inside failure.
INSTANTIATE_TEST_SUITE_P(
    Rejected, StepFailureTest,
    ::testing::Values(
        failing<Welcome>({"WelcomeWithoutType", R"({"key":"welcome"})", Kind::keyNotFound, "<root>",
                          "type"}),
        failing<Welcome>({"WelcomeTypeNotText", R"({"type":1})", Kind::typeMismatch, "type"}),
        failing<Welcome>({"WelcomeKeyNotText", R"({"type":"welcome","key":2})", Kind::typeMismatch,
                          "key"}),
        failing<Document>({"DocumentPolicyInLowerCase",
                           R"({"type":"document","options":{"nfcPolicy":"optional"}})",
                           Kind::dataCorrupted, "options.nfcPolicy"}),
        failing<Document>({"DocumentOptionsNotAnObject", R"({"type":"document","options":"x"})",
                           Kind::typeMismatch, "options"}),
        failing<Document>(
            {"DocumentTypeSpelledWithAnS",
             R"({"type":"document","options":{"documentFiltering":{"exclude":[],)"
             R"("include":[{"documentType":"passport"},{"documentType":"driving_license"}]}}})",
             Kind::dataCorrupted, "options.documentFiltering.include[1].documentType"}),
        failing<Document>({"DocumentSelectionWithoutType",
                           R"({"type":"document","options":{"documentFiltering":{)"
                           R"("exclude":[{"issuingCountry":"GBR"}]}}})",
                           Kind::keyNotFound, "options.documentFiltering.exclude[0]",
                           "documentType"}),
        failing<Document>({"GenericDocumentWithoutPages",
                           R"({"type":"document","options":{"documentFiltering":{"extend":[)"
                           R"({"id":"g","title":"t","subtitle":"s","country":"c"}]}}})",
                           Kind::keyNotFound, "options.documentFiltering.extend[0]", "pages"}),
        failing<Document>({"GenericDocumentFractionalPages",
                           R"({"type":"document","options":{"documentFiltering":{"extend":[)"
                           R"({"id":"g","title":"t","subtitle":"s","country":"c","pages":1.5}]}}})",
                           Kind::dataCorrupted, "options.documentFiltering.extend[0].pages"}),
        failing<FaceVideo>({"FaceVideoOptionsMissingAKey",
                            R"({"type":"faceVideo","options":{"showIntro":false}})",
                            Kind::keyNotFound, "options", "recordAudio"}),
        failing<FacePhoto>({"FacePhotoOptionNotABoolean",
                            R"({"type":"facePhoto","options":{"showIntro":"yes"}})",
                            Kind::typeMismatch, "options.showIntro"}),
        failing<FaceMotion>({"FaceMotionEmptyOptions", R"({"type":"faceMotion","options":{}})",
                             Kind::keyNotFound, "options", "showIntro"}),
        failing<ProofOfAddress>({"ProofOfAddressFilteringWithoutInclude",
                                 R"({"type":"proofOfAddress","options":{)"
                                 R"("proofOfAddressFiltering":{}}})",
                                 Kind::keyNotFound, "options.proofOfAddressFiltering", "include"}),
        failing<ProofOfAddress>({"ProofOfAddressSelectionWithoutType",
                                 R"({"type":"proofOfAddress","options":{)"
                                 R"("proofOfAddressFiltering":{"include":[{}]}}})",
                                 Kind::keyNotFound, "options.proofOfAddressFiltering.include[0]",
                                 "proofOfAddressType"}),
        failing<ProofOfAddress>({"ProofOfAddressTypeInOtherLetterCase",
                                 R"({"type":"proofOfAddress","options":{)"
                                 R"("proofOfAddressFiltering":{"include":[)"
                                 R"({"proofOfAddressType":"Utility_Bill"}]}}})",
                                 Kind::dataCorrupted,
                                 "options.proofOfAddressFiltering.include[0].proofOfAddressType"})),
    [](const auto& info) { return info.param.failure.name; });

// The module is built from the decoded type and the fixed version "1". A version in the JSON has
// no effect on it.
TEST(StepTest, DecodedStepsAreHostedVersionOneOfTheirType) {
  // The input says version "7", yet the module below is expected to carry "1".
  const auto document = decoded<Document>(R"({"type":"document","version":"7"})");
  EXPECT_EQ(document.module(), Module::hosted("document", "1"));
  EXPECT_EQ(document.key(), "document");
  EXPECT_EQ(document.options().nfcPolicy, NFCPolicy::optional);
  EXPECT_FALSE(document.options().documentFiltering.has_value());

  // The module follows the type text, not the C++ class, so a FacePhoto read from this input is a
  // hosted "faceVideo". Its options are still those of FacePhoto.
  const auto photo = decoded<FacePhoto>(R"({"type":"faceVideo"})");
  EXPECT_EQ(photo.module(), Module::hosted("faceVideo", "1"));
  EXPECT_TRUE(photo.options().showIntro);

  // A given key replaces the fallback to type, while the options, being absent, still take their
  // defaults.
  const auto motion = decoded<FaceMotion>(R"({"type":"faceMotion","key":"k"})");
  EXPECT_EQ(motion.key(), "k");
  EXPECT_TRUE(motion.options().showIntro);
  EXPECT_FALSE(motion.options().recordAudio);
}

// Guards against the two ways of making a Welcome drifting apart: the default constructor and the
// smallest JSON must agree on module and key.
TEST(StepTest, WelcomeReadFromItsTypeEqualsTheBuiltOne) {
  const Welcome built;
  const auto read = decoded<Welcome>(R"({"type":"welcome"})");
  EXPECT_EQ(read.module(), built.module());
  EXPECT_EQ(read.module(), Module::hosted("welcome", "1"));
  EXPECT_EQ(read.key(), built.key());
  // Encodes the built step, since the tables above cover just decoded ones.
  EXPECT_EQ(encoded(built), R"({"type":"welcome","options":{},"key":"welcome"})");
}

// Steps made in code take an optional key first. It changes the key alone; the module keeps the
// type that belongs to the class.
TEST(StepTest, InitialisersSetModuleAndDefaultKey) {
  // The filtering is present but has no lists, which differs from leaving it out: it is written as
  // "documentFiltering":{} in the encoding checked below.
  const Document::DocumentOptions options{NFCPolicy::required, DocumentFiltering{}};
  // No key given, so the step falls back to its type, as decoding does.
  EXPECT_EQ(Document(std::nullopt, options).key(), "document");
  EXPECT_EQ(Document("passport", options).key(), "passport");
  // The key "passport" must not leak into the module, which stays "document".
  EXPECT_EQ(Document("passport", options).module(), Module::hosted("document", "1"));
  EXPECT_EQ(encoded(Document(std::nullopt, options)),
            R"({"type":"document","options":{"nfcPolicy":"Required","documentFiltering":{}},)"
            R"("key":"document"})");

  const FaceVideo video("selfieVideo", {true, true, false});
  EXPECT_EQ(video.module(), Module::hosted("faceVideo", "1"));
  EXPECT_EQ(video.key(), "selfieVideo");
  EXPECT_EQ(FacePhoto(std::nullopt, {false}).key(), "facePhoto");
  EXPECT_EQ(FaceMotion(std::nullopt, {true, false}).module(), Module::hosted("faceMotion", "1"));

  // The options argument can be left out here. They are then written as {}, with no
  // proofOfAddressFiltering member.
  const ProofOfAddress proof(std::nullopt);
  EXPECT_EQ(proof.key(), "proofOfAddress");
  EXPECT_EQ(encoded(proof), R"({"type":"proofOfAddress","options":{},"key":"proofOfAddress"})");
  EXPECT_EQ(ProofOfAddress("poa").key(), "poa");
}

// Reading EmptyOptions accepts objects, numbers, text, arrays and null alike, and the content is
// dropped. Welcome's tolerance for options of another shape matches this.
TEST(StepTest, EmptyOptionsReadFromAnyValue) {
  for (const char* json : {"{}", R"({"a":1})", "3", R"("x")", "[]", "null"}) {
    // The cast discards the decoded value, as the test is about not throwing. The streamed input
    // tells which loop pass failed.
    EXPECT_NO_THROW((void)decoded<EmptyOptions>(json)) << json;
  }
  EXPECT_EQ(encoded(EmptyOptions{}), "{}");
}

// Raw values are matched by exact text, with no case folding and no trimming: "optional" and
// "passport " with its trailing space both give nullopt.
TEST(StepEnumerationTest, RawValuesMatchExactly) {
  EXPECT_EQ(platform::fromRawValue<NFCPolicy>("Optional"), NFCPolicy::optional);
  EXPECT_EQ(platform::fromRawValue<NFCPolicy>("optional"), std::nullopt);
  // The enumerator is spelled with an s but its raw value with a c. The JSON form depends on the
  // raw value, so aligning the two spellings would break reading.
  EXPECT_EQ(platform::fromRawValue<DocumentType>("driving_licence"), DocumentType::drivingLicense);
  EXPECT_EQ(platform::fromRawValue<DocumentType>("driving_license"), std::nullopt);
  EXPECT_EQ(platform::fromRawValue<DocumentType>("passport "), std::nullopt);
  EXPECT_EQ(platform::fromRawValue<ProofOfAddressType>("utility_bill"),
            ProofOfAddressType::utilityBill);
  EXPECT_EQ(platform::fromRawValue<ProofOfAddressType>("Utility_Bill"), std::nullopt);
  EXPECT_EQ(platform::rawValue(ProofOfAddressType::pensionPropertyStatementLetter),
            "pension_property_statement_letter");
  // Pins the number of cases, so adding or removing one has to be matched here.
  EXPECT_EQ(platform::allCases<ProofOfAddressType>().size(), 18u);
}

}  // namespace
}  // namespace portica
