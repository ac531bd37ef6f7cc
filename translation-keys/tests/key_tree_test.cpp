/*
 * Checks the generated key classes at two levels: static assertions pin the type each getter
 * returns, and the tests run getter chains against a recording source. A chain starts at a root's
 * create(), steps through inner nodes by shared pointer and ends in a leaf getter that asks the
 * source for the full dotted key. Further tests cover what roots and inner nodes report about
 * themselves, the refusal of a null source, and reads that reach the source anew and hand its
 * answer back unaltered.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "recording_source.h"
#include "roots.h"
#include "tests/support/row_name.h"

namespace lingoset {
namespace {

using test::RecordingSource;
using Source = std::shared_ptr<ModuleTranslationsProtocol>;

// The class of every inner node is its segment in upper camel case, nested in
// its parent's class; classes of the same short name stay apart.
template <class Getter, class Class>
constexpr bool yields = std::is_same_v<Getter, std::shared_ptr<Class>>;

// The call sits inside decltype and is never run, so the null source does not throw here as it
// does in RejectAMissingSource.
static_assert(yields<decltype(CommonTranslations::create(nullptr)), CommonTranslations>);
// declval supplies a node for the type check alone, which is needed because nodes cannot be
// constructed from outside.
static_assert(yields<decltype(std::declval<CommonTranslations::Alert&>().accessibility()),
                     CommonTranslations::Alert::Accessibility>);
// The underscore before a digit goes as well: waiting_1 becomes Waiting1, while the getter keeps
// the spelling of the segment.
static_assert(yields<decltype(std::declval<CommonTranslations::Loading::Generic&>().waiting_1()),
                     CommonTranslations::Loading::Generic::Waiting1>);
// A segment without underscores counts as one word, so devicemotion gives Devicemotion with a
// single capital.
static_assert(
    yields<decltype(std::declval<CommonTranslations::Permissions::Primer&>().devicemotion()),
           CommonTranslations::Permissions::Primer::Devicemotion>);
// Each part between underscores gets its own capital: video, audio and devicemotion join to
// VideoAudioDevicemotion.
static_assert(yields<decltype(std::declval<CommonTranslations::Permissions::Primer&>()
                                  .video_audio_devicemotion()),
                     CommonTranslations::Permissions::Primer::VideoAudioDevicemotion>);
static_assert(yields<decltype(std::declval<CommonTranslations&>().video_player()),
                     CommonTranslations::VideoPlayer>);
// error and errors are two nested levels here, so the class Errors lies inside Error and both
// names have to exist side by side.
static_assert(yields<decltype(std::declval<CommonTranslations::Error&>().errors()),
                     CommonTranslations::Error::Errors>);
static_assert(yields<decltype(std::declval<FacePhotoTranslations::Error&>().errors()),
                     FacePhotoTranslations::Error::Errors>);
// Two trees each have an error.errors node. Were the two classes one type, a node of one tree
// could be passed where the other is expected.
static_assert(
    !std::is_same_v<CommonTranslations::Error::Errors, FacePhotoTranslations::Error::Errors>);
// Upload has an Error of its own. The lookup must find this nested class and not the Error of
// another parent.
static_assert(yields<decltype(std::declval<DocumentTranslations::Upload&>().error()),
                     DocumentTranslations::Upload::Error>);
static_assert(yields<decltype(std::declval<DocumentTranslations::Scan::Feedback::Tilt&>().error()),
                     DocumentTranslations::Scan::Feedback::Tilt::Error>);
// The deepest inner node: five classes below the root, each nested in the one before it.
static_assert(
    yields<decltype(std::declval<DocumentTranslations::Scan::Feedback::Tilt::Error&>().camera()),
           DocumentTranslations::Scan::Feedback::Tilt::Error::Camera>);
// too_fast occurs under both tilt and tilt_issue. This assertion and the next tie each getter to
// the class nested in its own parent.
static_assert(
    yields<decltype(std::declval<DocumentTranslations::Scan::Feedback::Tilt&>().too_fast()),
           DocumentTranslations::Scan::Feedback::Tilt::TooFast>);
static_assert(
    yields<decltype(std::declval<DocumentTranslations::Scan::Feedback::TiltIssue&>().too_fast()),
           DocumentTranslations::Scan::Feedback::TiltIssue::TooFast>);
static_assert(yields<decltype(std::declval<DocumentTranslations&>().intro_address_page()),
                     DocumentTranslations::IntroAddressPage>);
static_assert(yields<decltype(std::declval<DocumentTranslations::CountrySelect&>().list_headers()),
                     DocumentTranslations::CountrySelect::ListHeaders>);
// instruction_1 occurs under scan and under error, and each parent brings its own Instruction1.
static_assert(yields<decltype(std::declval<NfcTranslations::Scan&>().instruction_1()),
                     NfcTranslations::Scan::Instruction1>);
static_assert(yields<decltype(std::declval<NfcTranslations::Error&>().instruction_1()),
                     NfcTranslations::Error::Instruction1>);
// connection_error is an inner node directly below two different roots, so the root class is what
// keeps the two types apart.
static_assert(yields<decltype(std::declval<NfcTranslations&>().connection_error()),
                     NfcTranslations::ConnectionError>);
static_assert(yields<decltype(std::declval<MotionTranslations&>().connection_error()),
                     MotionTranslations::ConnectionError>);
// randomness sits at different depths of the same tree, under face_capture.alert and under intro,
// which gives two separate classes.
static_assert(yields<decltype(std::declval<MotionTranslations::FaceCapture::Alert&>().randomness()),
                     MotionTranslations::FaceCapture::Alert::Randomness>);
static_assert(yields<decltype(std::declval<MotionTranslations::Intro&>().randomness()),
                     MotionTranslations::Intro::Randomness>);
// As with randomness, passive has one class under face_capture and another under intro.
static_assert(yields<decltype(std::declval<MotionTranslations::FaceCapture&>().passive()),
                     MotionTranslations::FaceCapture::Passive>);
static_assert(yields<decltype(std::declval<MotionTranslations::Intro&>().passive()),
                     MotionTranslations::Intro::Passive>);
// The class of this root does not follow the Translations naming of the others, but its inner
// nodes are named by the same rule.
static_assert(yields<decltype(std::declval<LingosetError&>().unsupported_sdk_version()),
                     LingosetError::UnsupportedSdkVersion>);
static_assert(
    yields<decltype(std::declval<RetryTranslations&>().button()), RetryTranslations::Button>);
static_assert(
    yields<decltype(std::declval<WelcomeTranslations&>().button()), WelcomeTranslations::Button>);
static_assert(yields<decltype(std::declval<WelcomeTranslations&>().list_header()),
                     WelcomeTranslations::ListHeader>);
// A leaf getter returns plain text by value and not a node, even when the leaf lies directly below
// the root.
static_assert(std::is_same_v<decltype(std::declval<WelcomeTranslations&>().title()), std::string>);

// A root is made only by create() and every other node only by its parent.
static_assert(!std::is_constructible_v<CommonTranslations, Source>);
// The trait judges access from outside the class, so a constructor that only the parent may use
// counts as absent.
static_assert(!std::is_constructible_v<CommonTranslations::Alert, std::shared_ptr<const Node>>);
// Copying has to be ruled out too, or a node could be made from an existing one without going
// through its parent.
static_assert(!std::is_copy_constructible_v<CommonTranslations::Alert>);

// One row of the chain test. The key is written out by hand next to the getter chain, so the
// expectation does not depend on the generated code it checks.
struct ChainCase {
  std::string name;
  std::string key;
  // Takes the source as an argument and builds its root inside, so a row holds no tree between
  // tests and each run can have a fresh source.
  std::function<std::string(const Source&)> read;
};

// gtest prints a parameter through this operator when a test fails. It has to stay in the
// namespace of ChainCase to be found by argument-dependent lookup.
std::ostream& operator<<(std::ostream& out, const ChainCase& chainCase) {
  return out << chainCase.name;
}

// Needs no state of its own: the row comes from GetParam() and the source is local to the test
// body.
class AccessorChain : public ::testing::TestWithParam<ChainCase> {};

// Each chain asks its source once, for exactly its key, and returns the answer unchanged.
TEST_P(AccessorChain, AsksForItsKeyOnceAndReturnsTheAnswer) {
  // Without an argument the source answers "text of " followed by the key, so the answer differs
  // from the key and a getter returning the key itself would fail.
  const auto source = std::make_shared<RecordingSource>();

  const std::string text = GetParam().read(source);

  // Comparing the whole list checks the count as well as the key: a second request or a request
  // for a parent path fails here.
  EXPECT_EQ(source->asked(), std::vector<std::string>{GetParam().key});
  EXPECT_EQ(text, "text of " + GetParam().key);
}

// Rows cover shapes that are easy to get wrong, such as equal names under different parents,
// leaves beside inner nodes, digits, capitals and keywords. The last argument generates the test
// names, which gtest requires to be unique and made of letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    AllTrees, AccessorChain,
    ::testing::Values(
        ChainCase{"CommonAlertAccessibilityError", "common.alert.accessibility.error",
                  [](const Source& s) {
                    // accessibility is an inner node here and error is the leaf; the row for
                    // common.generic.icon has the same two names in swapped roles.
                    return CommonTranslations::create(s)->alert()->accessibility()->error();
                  }},
        ChainCase{
            "CommonErrorWorkflowInputError", "common.error.workflow_input_error.subtitle",
            [](const Source& s) {
              // workflow_input_error is one segment despite its underscores. The outer error and
              // the ending of this name must not be confused.
              return CommonTranslations::create(s)->error()->workflow_input_error()->subtitle();
            }},
        ChainCase{
            "CommonGenericIconError", "common.generic.icon.error.accessibility",
            [](const Source& s) {
              // error is now the inner node and accessibility the leaf, so whether a name is a
              // leaf depends on its place in the tree.
              return CommonTranslations::create(s)->generic()->icon()->error()->accessibility();
            }},
        ChainCase{
            "CommonLoadingSpinnerBesideInnerNodes", "common.loading.spinner",
            [](const Source& s) { return CommonTranslations::create(s)->loading()->spinner(); }},
        ChainCase{
            "CommonLoadingWaiting1", "common.loading.generic.waiting_1.subtitle",
            [](const Source& s) {
              // The class is called Waiting1 but the key needs waiting_1, so a segment derived
              // from the class name would ask for the wrong key.
              return CommonTranslations::create(s)->loading()->generic()->waiting_1()->subtitle();
            }},
        ChainCase{
            "CommonPrimerOwnLeaf", "common.permissions.primer.title_video_audio",
            [](const Source& s) {
              // title_video_audio is a leaf of primer itself and must not be split into the inner
              // node video_audio, which primer also has.
              return CommonTranslations::create(s)->permissions()->primer()->title_video_audio();
            }},
        ChainCase{"CommonPrimerVideoAudioButtonLabel",
                  "common.permissions.primer.video_audio.button_label",
                  [](const Source& s) {
                    // The counterpart of the row above: here video_audio is a segment of its own,
                    // with the leaf button_label below it.
                    return CommonTranslations::create(s)
                        ->permissions()
                        ->primer()
                        ->video_audio()
                        ->button_label();
                  }},
        ChainCase{
            "CommonSelectionUpperCaseEnding", "common.selection.address_certificate_details_HUN",
            [](const Source& s) {
              // The capitals at the end belong to the key. Lowering them would ask for a different
              // key, as the comparison is case-sensitive.
              return CommonTranslations::create(s)->selection()->address_certificate_details_HUN();
            }},
        ChainCase{
            "CommonSelectionV5c", "common.selection.v5c",
            [](const Source& s) { return CommonTranslations::create(s)->selection()->v5c(); }},
        ChainCase{
            "CommonVideoPlayer", "common.video_player.button_pause_accessibility",
            [](const Source& s) {
              // Both video_player and the leaf keep their underscores in the key; only the dots
              // separate levels.
              return CommonTranslations::create(s)->video_player()->button_pause_accessibility();
            }},
        ChainCase{"DocumentCaptureHoldStill", "document.capture.hold_still",
                  [](const Source& s) {
                    // hold_still exists here and under scan.feedback, so the two rows together
                    // show that the parents decide the key.
                    return DocumentTranslations::create(s)->capture()->hold_still();
                  }},
        ChainCase{"DocumentScanFeedbackHoldStill", "document.scan.feedback.hold_still",
                  [](const Source& s) {
                    // Same leaf as in the row above, one level deeper.
                    return DocumentTranslations::create(s)->scan()->feedback()->hold_still();
                  }},
        ChainCase{"DocumentLoadLeaf", "document.load.title",
                  [](const Source& s) { return DocumentTranslations::create(s)->load()->title(); }},
        ChainCase{"DocumentLoadBody", "document.load.body.stage_one",
                  [](const Source& s) {
                    // load holds the leaf title and the inner node body side by side. This row
                    // goes through the node, the one above reads the leaf.
                    return DocumentTranslations::create(s)->load()->body()->stage_one();
                  }},
        ChainCase{"DocumentUploadError", "document.upload.error.title",
                  [](const Source& s) {
                    // The error of upload, which must not resolve to the one below
                    // scan.feedback.tilt.
                    return DocumentTranslations::create(s)->upload()->error()->title();
                  }},
        ChainCase{"DocumentDeepestTitle", "document.scan.feedback.tilt.error.camera.title",
                  [](const Source& s) {
                    // Seven segments, the greatest depth that the key list test expects: the root,
                    // five inner nodes and the leaf.
                    return DocumentTranslations::create(s)
                        ->scan()
                        ->feedback()
                        ->tilt()
                        ->error()
                        ->camera()
                        ->title();
                  }},
        ChainCase{"DocumentDeepestButtonPrimary",
                  "document.scan.feedback.tilt.error.camera.button_primary",
                  [](const Source& s) {
                    // A second leaf of the same deepest node, which shows that the last segment
                    // comes from the getter called and not from the node.
                    return DocumentTranslations::create(s)
                        ->scan()
                        ->feedback()
                        ->tilt()
                        ->error()
                        ->camera()
                        ->button_primary();
                  }},
        ChainCase{"DocumentMisspeltFlipToFront",
                  "document.scan.feedback.alignment_flip_to_front_accessibiliy",
                  [](const Source& s) {
                    // The spelling "accessibiliy" is part of both the key and the getter name. The
                    // key must match letter for letter, so changing the spelling in the string
                    // alone fails this row.
                    return DocumentTranslations::create(s)
                        ->scan()
                        ->feedback()
                        ->alignment_flip_to_front_accessibiliy();
                  }},
        ChainCase{"DocumentMoveCloseAccessibility",
                  "document.scan.feedback.alignment_move_close_accessibility",
                  [](const Source& s) {
                    // The ending accessibility belongs to the leaf here; it is not a node of its
                    // own as in common.alert.accessibility.
                    return DocumentTranslations::create(s)
                        ->scan()
                        ->feedback()
                        ->alignment_move_close_accessibility();
                  }},
        ChainCase{"DocumentTiltUp", "document.scan.feedback.tilt.up",
                  [](const Source& s) {
                    // up is read below tilt here and below tilt_accessibility in the next row. One
                    // segment is a prefix of the other, and the keys must still stay apart.
                    return DocumentTranslations::create(s)->scan()->feedback()->tilt()->up();
                  }},
        ChainCase{"DocumentTiltAccessibilityUp", "document.scan.feedback.tilt_accessibility.up",
                  [](const Source& s) {
                    // tilt_accessibility is a sibling of tilt, not a child of it, so the key has
                    // no dot before accessibility.
                    return DocumentTranslations::create(s)
                        ->scan()
                        ->feedback()
                        ->tilt_accessibility()
                        ->up();
                  }},
        ChainCase{"DocumentTiltTooFast", "document.scan.feedback.tilt.too_fast.button_primary",
                  [](const Source& s) {
                    // Goes through the TooFast of tilt; the next row goes through the class of the
                    // same short name in TiltIssue.
                    return DocumentTranslations::create(s)
                        ->scan()
                        ->feedback()
                        ->tilt()
                        ->too_fast()
                        ->button_primary();
                  }},
        ChainCase{"DocumentTiltIssueTooFast", "document.scan.feedback.tilt_issue.too_fast.title",
                  [](const Source& s) {
                    // Here the requested key must contain tilt_issue. A mix-up of the two TooFast
                    // classes would put tilt in its place.
                    return DocumentTranslations::create(s)
                        ->scan()
                        ->feedback()
                        ->tilt_issue()
                        ->too_fast()
                        ->title();
                  }},
        ChainCase{"DocumentInstructionsStatus",
                  "document.scan.instructions.status.subtitle_success",
                  [](const Source& s) {
                    // status is an inner node of instructions with leaves of its own, such as
                    // subtitle_success.
                    return DocumentTranslations::create(s)
                        ->scan()
                        ->instructions()
                        ->status()
                        ->subtitle_success();
                  }},
        ChainCase{"DocumentInstructionsAfterStatus",
                  "document.scan.instructions.subtitle_tilt_generic",
                  [](const Source& s) {
                    // This leaf belongs to instructions itself, so status must not appear in its
                    // key even though that node shares the parent.
                    return DocumentTranslations::create(s)
                        ->scan()
                        ->instructions()
                        ->subtitle_tilt_generic();
                  }},
        ChainCase{
            "FacePhotoCapture", "facePhoto.capture.title",
            [](const Source& s) { return FacePhotoTranslations::create(s)->capture()->title(); }},
        ChainCase{
            "FacePhotoErrorLeafBesideInnerNode", "facePhoto.error.redo",
            [](const Source& s) { return FacePhotoTranslations::create(s)->error()->redo(); }},
        ChainCase{"FacePhotoErrorsNetwork", "facePhoto.error.errors.network.title",
                  [](const Source& s) {
                    // error and errors follow each other as two levels, and both segments have to
                    // appear. The row above reads redo, a leaf of the outer one.
                    return FacePhotoTranslations::create(s)->error()->errors()->network()->title();
                  }},
        ChainCase{"MotionAlertTimeoutBody", "motion.face_capture.alert.timeout_body",
                  [](const Source& s) {
                    // timeout_body is a leaf of alert here and a leaf of alert.randomness in the
                    // next row, one level further down.
                    return MotionTranslations::create(s)->face_capture()->alert()->timeout_body();
                  }},
        ChainCase{"MotionAlertRandomnessTimeoutBody",
                  "motion.face_capture.alert.randomness.timeout_body",
                  [](const Source& s) {
                    // Leaving out the randomness step would still compile, because alert has a
                    // timeout_body too; only the recorded key tells the two apart.
                    return MotionTranslations::create(s)
                        ->face_capture()
                        ->alert()
                        ->randomness()
                        ->timeout_body();
                  }},
        ChainCase{"MotionIntroPassive", "motion.intro.passive.list_item_three",
                  [](const Source& s) {
                    // Reads through the passive node of intro, whose class differs from the
                    // Passive under face_capture.
                    return MotionTranslations::create(s)->intro()->passive()->list_item_three();
                  }},
        ChainCase{"MotionConnectionError", "motion.connection_error.title",
                  [](const Source& s) {
                    return MotionTranslations::create(s)->connection_error()->title();
                  }},
        ChainCase{"MotionLongLeaf",
                  "motion.face_alignment.feedback_multiple_faces_detected_accessibility",
                  [](const Source& s) {
                    // However many underscores the leaf has, the key stays at three segments:
                    // motion, face_alignment and the leaf.
                    return MotionTranslations::create(s)
                        ->face_alignment()
                        ->feedback_multiple_faces_detected_accessibility();
                  }},
        ChainCase{"NfcScanInstruction1", "nfc.scan.instruction_1.passport",
                  [](const Source& s) {
                    // The digit stays behind its underscore in the key, although the class is
                    // named Instruction1.
                    return NfcTranslations::create(s)->scan()->instruction_1()->passport();
                  }},
        ChainCase{"NfcErrorInstruction1", "nfc.error.instruction_1.passport",
                  [](const Source& s) {
                    // Same two last segments as in the row above, but below error, so just the
                    // middle of the key differs.
                    return NfcTranslations::create(s)->error()->instruction_1()->passport();
                  }},
        ChainCase{"NfcErrorOwnInstruction5", "nfc.error.instruction_5_passport",
                  [](const Source& s) {
                    // instruction_5_passport is a single leaf, whereas instruction_1.passport is a
                    // leaf inside a node. The two forms stand side by side under error.
                    return NfcTranslations::create(s)->error()->instruction_5_passport();
                  }},
        ChainCase{
            "NfcSheetTitleAsInnerNode", "nfc.sheet.title.ready",
            [](const Source& s) { return NfcTranslations::create(s)->sheet()->title()->ready(); }},
        ChainCase{"NfcSheetSubtitleError", "nfc.sheet.subtitle.error.document_ios",
                  [](const Source& s) {
                    // subtitle, a leaf in many other places, is an inner node below sheet and has
                    // an error node of its own.
                    return NfcTranslations::create(s)->sheet()->subtitle()->error()->document_ios();
                  }},
        ChainCase{"NfcConnectionError", "nfc.connection_error.title",
                  [](const Source& s) {
                    // Motion has a connection_error node as well, so the root segment nfc is what
                    // makes this key distinct.
                    return NfcTranslations::create(s)->connection_error()->title();
                  }},
        ChainCase{
            "RetryHeadlineDefault", "retry.headline.default",
            [](const Source& s) { return RetryTranslations::create(s)->headline()->default_(); }},
        ChainCase{"RetryDescriptionDefault", "retry.description.default",
                  [](const Source&
                         s) { return RetryTranslations::create(s)->description()->default_(); }},
        ChainCase{
            "RetryButtonDefault", "retry.button.default",
            [](const Source& s) { return RetryTranslations::create(s)->button()->default_(); }},
        ChainCase{"RetryButtonFailedAuthentication", "retry.button.failed_authentication",
                  [](const Source& s) {
                    // The button node also has a leaf default, a C++ keyword, whose getter is
                    // therefore default_ while the key keeps the bare word. An ordinary name such
                    // as this one is used as it stands.
                    return RetryTranslations::create(s)->button()->failed_authentication();
                  }},
        ChainCase{"WelcomeRootLeafTitle", "welcome.title",
                  [](const Source& s) { return WelcomeTranslations::create(s)->title(); }},
        ChainCase{"WelcomeRootLeafSubtitle", "welcome.subtitle",
                  [](const Source& s) { return WelcomeTranslations::create(s)->subtitle(); }},
        ChainCase{
            "WelcomeButtonDefault", "welcome.button.default",
            [](const Source& s) { return WelcomeTranslations::create(s)->button()->default_(); }},
        ChainCase{
            "WelcomeButtonTalven", "welcome.button.talven",
            [](const Source& s) { return WelcomeTranslations::create(s)->button()->talven(); }},
        ChainCase{"WelcomeListHeaderDefault", "welcome.list_header.default",
                  [](const Source&
                         s) { return WelcomeTranslations::create(s)->list_header()->default_(); }},
        ChainCase{
            "WelcomeTimeoutDefault", "welcome.timeout.default",
            [](const Source& s) { return WelcomeTranslations::create(s)->timeout()->default_(); }},
        ChainCase{
            "ErrorNetworkError", "error.network_error.title",
            [](const Source& s) { return LingosetError::create(s)->network_error()->title(); }},
        ChainCase{"ErrorUnsupportedSdkVersion", "error.unsupported_sdk_version.subtitle",
                  [](const Source& s) {
                    // The root segment is error, which does not follow from the class name, so it
                    // has to be given by the root itself.
                    return LingosetError::create(s)->unsupported_sdk_version()->subtitle();
                  }},
        ChainCase{"ErrorTitleOnly", "error.cross_device_verification_abort.title",
                  [](const Source& s) {
                    // The long middle name is one segment, so the key has three: error, this node
                    // and title.
                    return LingosetError::create(s)->cross_device_verification_abort()->title();
                  }},
        ChainCase{"BiometricTokenRetrieval", "biometricTokenRetrieval.empty",
                  [](const Source&
                         s) { return BiometricTokenRetrievalTranslations::create(s)->empty(); }},
        ChainCase{
            "BiometricTokenStorage", "biometricTokenStorage.empty",
            [](const Source& s) { return BiometricTokenStorageTranslations::create(s)->empty(); }}),
    kit::testing::RowName());

// Runs over the shared table of roots, which hands each one back as a plain Node. The checks
// therefore go through the common interface and not through a concrete class.
TEST(KeyRoots, NameTheirSegmentAndHoldTheSourceTheyWereBuiltWith) {
  for (const test::RootCase& root : test::allRoots()) {
    // Names the class in any failure message, since the same lines run for each root.
    SCOPED_TRACE(root.className);
    const auto source = std::make_shared<RecordingSource>();

    const std::shared_ptr<Node> node = root.create(source);

    EXPECT_EQ(node->node(), root.segment);
    // Compares addresses, so the root must hold the very source it was given and not a copy of it.
    EXPECT_EQ(node->module(), source);
  }
}

// A missing source is refused when the root is built, so the mistake shows at create() and not at
// a later read.
TEST(KeyRoots, RejectAMissingSource) {
  for (const test::RootCase& root : test::allRoots()) {
    SCOPED_TRACE(root.className);
    try {
      root.create(nullptr);
      // Reached only if create() returned. The failure is not fatal, so the remaining roots are
      // still checked; an exception of another type is not caught here and ends the test.
      ADD_FAILURE() << "a root was built without a source";
    } catch (const std::invalid_argument& error) {
      // The message has to name the root class, so the text is checked and not only the type of
      // the exception.
      EXPECT_EQ(std::string(error.what()), root.className + " needs a translation source");
    }
  }
}

TEST(KeyInnerNodes, NameTheirSegmentHoldNoSourceAndStillReachTheRoots) {
  const auto source = std::make_shared<RecordingSource>();
  // The root is a temporary that nobody else holds after this statement, so alert has to keep it
  // alive for the reads below.
  const auto alert = CommonTranslations::create(source)->alert();
  const auto accessibility = alert->accessibility();

  EXPECT_EQ(alert->node(), "alert");
  EXPECT_EQ(accessibility->node(), "accessibility");
  // An inner node reports null instead of passing on the root's source. Code that needs the source
  // must walk up to the root, as a leaf read does.
  EXPECT_EQ(alert->module(), nullptr);
  EXPECT_EQ(accessibility->module(), nullptr);
  // The read works although both nodes report no source: the key is put together along the parents
  // and the root's source answers it.
  EXPECT_EQ(accessibility->warning(), "text of common.alert.accessibility.warning");
}

TEST(KeyReads, AreNeverCached) {
  const auto source = std::make_shared<RecordingSource>();
  // One node is kept for both reads, so text stored in the node would show up as a stale second
  // answer.
  const auto capture = DocumentTranslations::create(source)->capture();

  EXPECT_EQ(capture->hold_still(), "text of document.capture.hold_still");
  // Changes the answer between the reads. A translation switched at run time must reach nodes that
  // already exist.
  source->answerWith([](const std::string&) { return "Halte still"; });
  EXPECT_EQ(capture->hold_still(), "Halte still");

  // Two equal entries prove that the second read went to the source. The extra parentheses keep
  // the macro from splitting its arguments at the comma in the braces.
  EXPECT_EQ(source->asked(), (std::vector<std::string>{"document.capture.hold_still",
                                                       "document.capture.hold_still"}));
}

TEST(KeyReads, OfTheSameInnerNodeGiveDistinctObjectsWithTheSameKeys) {
  const auto source = std::make_shared<RecordingSource>();
  const auto root = LingosetError::create(source);

  const auto first = root->network_error();
  const auto second = root->network_error();

  // Compares the pointers. Both nodes are still held, so equal addresses could only mean that the
  // getter handed out one shared object.
  EXPECT_NE(first, second);
  EXPECT_EQ(first->title(), second->title());
  // One request per node, both for the same key: distinct objects neither share an answer nor
  // change the key.
  EXPECT_EQ(source->asked(),
            (std::vector<std::string>{"error.network_error.title", "error.network_error.title"}));
}

TEST(KeyReads, PassEveryAnswerThroughUnchanged) {
  // Answers that a getter might be tempted to alter: empty text, text equal to the key being read,
  // non-ASCII text with a line break, and outer spaces. The last needs its length given, 3 + 1 + 6
  // = 10, because a plain literal would end at the NUL and leave "nul".
  const std::vector<std::string> answers{"", "common.footer.branding", "Powered by ✓\nline two",
                                         " padded ", std::string("nul\0inside", 10)};
  for (const std::string& answer : answers) {
    SCOPED_TRACE(answer);
    // The lambda refers to answer without copying it, which holds because the source ends with the
    // same turn of the loop.
    const auto source =
        std::make_shared<RecordingSource>([&](const std::string&) { return answer; });

    EXPECT_EQ(CommonTranslations::create(source)->footer()->branding(), answer);
  }
}

// A source of its own answering from a table, as a provider-backed source would.
TEST(KeyReads, ReachAnySourceThatConforms) {
  // Implements the interface directly, so the getters are shown to need nothing that
  // RecordingSource adds to it.
  class TableSource final : public ModuleTranslationsProtocol {
   public:
    std::string getTranslation(const std::string& key) const override {
      // Any key outside the table comes back as itself, which lets the test tell a found text from
      // a fallback.
      return key == "retry.button.default" ? "Try again" : key;
    }
  };
  // The source is handed over as a temporary, so from here on the root alone keeps it alive.
  const auto root = RetryTranslations::create(std::make_shared<TableSource>());

  EXPECT_EQ(root->button()->default_(), "Try again");
  // Not in the table, so the returned text is the full key that the chain built.
  EXPECT_EQ(root->button()->expired_document(), "retry.button.expired_document");
}

}  // namespace
}  // namespace lingoset
