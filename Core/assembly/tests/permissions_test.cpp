// Permission checks and requests on the system's doubles, the storage probe
// on real folders, the internet check on a scripted monitor and once on the
// system's, the container's factories and the primer contents.

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <future>
#include <thread>

#include "Core/assembly/permissions_container.h"
#include "Core/configuration/module_translations.h"
#include "Core/configuration/permissions_manager.h"
#include "Core/configuration/tests/configuration_test_support.h"
#include "Core/ui/screens/permission_primer_content.h"
#include "platform/dispatch/serial_queue.h"
#include "platform/network/tests/scripted_path_monitor.h"
#include "platform/privacy/tests/authorization_doubles.h"
#include "platform/ui/render/system_symbols.h"

namespace core {
namespace {

using platform::AuthorizationMediaType;
using platform::AuthorizationStatus;
using platform::PathStatus;
using platform::testing::FixedCaptureDeviceAuthorization;
using platform::testing::FixedPhotoLibraryAuthorization;
using platform::testing::ScriptedPathMonitor;
using Status = PermissionAuthorisationStatus;
using testing::TemporaryFolder;

// The defaults double as the answer returned after a timeout, when a failure has been recorded
// already.
struct Answer {
  bool granted = false;
  bool onCallersThread = false;
};

// Waits for the completion of one request; the wait is a guard, not a measure.
template <class Start>
Answer answerOf(Start&& start) {
  // Shared with the completion and not a local, because a late answer may come after the wait has
  // given up and this function has returned. The promise must still exist then.
  auto promise = std::make_shared<std::promise<Answer>>();
  // Taken before the request starts and captured by value, so the completion can compare it with
  // whatever thread it runs on.
  const auto caller = std::this_thread::get_id();
  start([promise, caller](bool granted) {
    // A promise takes one value only: a request that called its completion twice would throw here.
    promise->set_value({granted, std::this_thread::get_id() == caller});
  });
  auto future = promise->get_future();
  if (future.wait_for(std::chrono::seconds(20)) != std::future_status::ready) {
    // Records the failure without leaving the function, since the fatal assertions of the library
    // cannot be used where a value is returned.
    ADD_FAILURE() << "the request was never answered";
    return {};
  }
  return future.get();
}

// The rows fill this by position: capture statuses, photo status, capture answers, photo answer.
// The statuses are what the system reports before anything is asked, the answers what a request
// leads to. An empty brace given for the photo status value-initialises the enum and does not take
// the default written here.
struct Devices {
  std::map<AuthorizationMediaType, AuthorizationStatus> capture;
  AuthorizationStatus photos = AuthorizationStatus::notDetermined;
  std::map<AuthorizationMediaType, bool> captureAnswers = {};
  // The photo library answers with a status and not with yes or no, so a limited grant can be
  // expressed as well.
  std::optional<AuthorizationStatus> photoAnswer = std::nullopt;
};

PermissionsManager managerOf(const Devices& devices,
                             std::shared_ptr<FixedCaptureDeviceAuthorization>* capture = nullptr,
                             PathStatus path = PathStatus::satisfied) {
  // The microphone and the camera share this one double, so its record shows the order in which
  // both were asked and not just which.
  auto authorization =
      std::make_shared<FixedCaptureDeviceAuthorization>(devices.capture, devices.captureAnswers);
  // Only the request tests need the double afterwards, so the pointer is optional and null for the
  // status tests.
  if (capture) *capture = authorization;
  // The storage checker gets a function that finds no documents folder, which makes its status
  // undetermined in every manager built here. The internet checker gets a scripted monitor, so no
  // row depends on the machine's network.
  return PermissionsManager(
      AudioSettingsPermission(authorization), CameraPermission(authorization),
      InternetUsagePermission(std::make_shared<ScriptedPathMonitor>(path), platform::globalQueue()),
      StoragePermission([] { return std::optional<std::filesystem::path>(); }),
      PhotoLibraryPermission(
          std::make_shared<FixedPhotoLibraryAuthorization>(devices.photos, devices.photoAnswer)));
}

const AuthorizationMediaType kAudio = AuthorizationMediaType::audio;
const AuthorizationMediaType kVideo = AuthorizationMediaType::video;

struct StatusRow {
  std::string name;
  Devices devices;
  Permission permission;
  Status expected;
};

class PermissionStatusTest : public ::testing::TestWithParam<StatusRow> {};

TEST_P(PermissionStatusTest, MapsTheSystemsAnswer) {
  // Only the status is read; nothing is requested in these rows.
  EXPECT_EQ(managerOf(GetParam().devices).permissionStatus(GetParam().permission),
            GetParam().expected);
}

// For the combined permission the camera decides first. Denied camera with authorised microphone
// gives denied, and restricted camera with denied microphone gives restricted, so the camera's own
// refusal is what comes out. Only when the camera is granted does the microphone's status count,
// as in the row where it is still open. A limited status counts as granted for the photo library
// but as undetermined for the camera, and NFC is denied even with everything else authorised.
INSTANTIATE_TEST_SUITE_P(
    Kinds, PermissionStatusTest,
    ::testing::Values(
        StatusRow{"MicrophoneNotDetermined",
                  {{{kAudio, AuthorizationStatus::notDetermined}}},
                  Permission::microphone,
                  Status::undetermined},
        StatusRow{"MicrophoneRestricted",
                  {{{kAudio, AuthorizationStatus::restricted}}},
                  Permission::microphone,
                  Status::restricted},
        StatusRow{"MicrophoneDenied",
                  {{{kAudio, AuthorizationStatus::denied}}},
                  Permission::microphone,
                  Status::denied},
        StatusRow{"CameraAuthorised",
                  {{{kVideo, AuthorizationStatus::authorized}}},
                  Permission::camera,
                  Status::granted},
        StatusRow{"CameraLimitedIsNoAnswer",
                  {{{kVideo, AuthorizationStatus::limited}}},
                  Permission::camera,
                  Status::undetermined},
        StatusRow{"BothCameraGrantedMicrophoneOpen",
                  {{{kVideo, AuthorizationStatus::authorized},
                    {kAudio, AuthorizationStatus::notDetermined}}},
                  Permission::cameraAndMicrophone,
                  Status::undetermined},
        StatusRow{
            "BothCameraDenied",
            {{{kVideo, AuthorizationStatus::denied}, {kAudio, AuthorizationStatus::authorized}}},
            Permission::cameraAndMicrophone,
            Status::denied},
        StatusRow{
            "BothCameraRestricted",
            {{{kVideo, AuthorizationStatus::restricted}, {kAudio, AuthorizationStatus::denied}}},
            Permission::cameraAndMicrophone,
            Status::restricted},
        StatusRow{"BothGranted",
                  {{{kVideo, AuthorizationStatus::authorized},
                    {kAudio, AuthorizationStatus::authorized}}},
                  Permission::cameraAndMicrophone,
                  Status::granted},
        StatusRow{"NFCAlwaysDenied",
                  {{{kVideo, AuthorizationStatus::authorized}}, AuthorizationStatus::authorized},
                  Permission::nfc,
                  Status::denied},
        StatusRow{"PhotoLibraryLimitedIsGranted",
                  {{}, AuthorizationStatus::limited},
                  Permission::photoLibrary,
                  Status::granted},
        StatusRow{"PhotoLibraryRestricted",
                  {{}, AuthorizationStatus::restricted},
                  Permission::photoLibrary,
                  Status::restricted},
        StatusRow{"StorageWithoutDocumentsFolder", {}, Permission::storage, Status::undetermined}),
    kit::testing::RowName());

struct RequestRow {
  std::string name;
  Devices devices;
  Permission permission;
  bool expected;
  // The media types expected in the double's record, in order. Photo library and NFC requests do
  // not go through that double, so their rows leave it empty.
  std::vector<AuthorizationMediaType> asked;
};

class PermissionRequestTest : public ::testing::TestWithParam<RequestRow> {};

TEST_P(PermissionRequestTest, AnswersOnAnotherThread) {
  const auto& row = GetParam();
  // Filled in by managerOf, so that the record can be read after the request.
  std::shared_ptr<FixedCaptureDeviceAuthorization> capture;
  // A named local, so the manager is still there while the request it started is under way.
  const auto manager = managerOf(row.devices, &capture);
  const auto answer = answerOf([&](auto done) { manager.request(row.permission, done); });
  EXPECT_EQ(answer.granted, row.expected);
  // Holds for every row, including NFC, where there is nothing to ask: the refusal still arrives
  // on another thread and not within the call.
  EXPECT_FALSE(answer.onCallersThread);
  // Read after the answer, when everything that was to be asked has been asked.
  EXPECT_EQ(capture->requests(), row.asked);
}

// If the camera is refused, the combined request stops there: the microphone would have said yes,
// but the record holds only video and the result is false. If the camera is allowed, the
// microphone is asked next and its answer is the result, so video true and audio false gives false
// with both on record. For the photo library, a limited status after the request counts as
// granted.
INSTANTIATE_TEST_SUITE_P(
    Kinds, PermissionRequestTest,
    ::testing::Values(
        RequestRow{
            "Microphone", {{}, {}, {{kAudio, true}}}, Permission::microphone, true, {kAudio}},
        RequestRow{
            "CameraRefused", {{}, {}, {{kVideo, false}}}, Permission::camera, false, {kVideo}},
        RequestRow{"BothCameraRefusedAsksNoMore",
                   {{}, {}, {{kVideo, false}, {kAudio, true}}},
                   Permission::cameraAndMicrophone,
                   false,
                   {kVideo}},
        RequestRow{"BothTakesTheMicrophonesAnswer",
                   {{}, {}, {{kVideo, true}, {kAudio, false}}},
                   Permission::cameraAndMicrophone,
                   false,
                   {kVideo, kAudio}},
        RequestRow{"BothGranted",
                   {{}, {}, {{kVideo, true}, {kAudio, true}}},
                   Permission::cameraAndMicrophone,
                   true,
                   {kVideo, kAudio}},
        RequestRow{"NFCCompletesFalse", {}, Permission::nfc, false, {}},
        RequestRow{"PhotoLibraryLimited",
                   {{}, AuthorizationStatus::notDetermined, {}, AuthorizationStatus::limited},
                   Permission::photoLibrary,
                   true,
                   {}},
        RequestRow{"PhotoLibraryDenied",
                   {{}, AuthorizationStatus::notDetermined, {}, AuthorizationStatus::denied},
                   Permission::photoLibrary,
                   false,
                   {}}),
    kit::testing::RowName());

// The storage probe, on real folders.

class StorageProbeTest : public ::testing::Test {
 protected:
  StoragePermission storage() const {
    // The path is copied into the closure, so the checker does not depend on the fixture once it
    // is made. Every call to storage() gives a new checker on the same folder.
    return StoragePermission([path = folder.path()] { return std::optional(path); });
  }
  std::size_t entries() const {
    // Counts what lies directly in the folder without going into subfolders; the distance is
    // signed, hence the cast.
    return static_cast<std::size_t>(std::distance(
        std::filesystem::directory_iterator(folder.path()), std::filesystem::directory_iterator()));
  }
  TemporaryFolder folder;
};

TEST_F(StorageProbeTest, AWritableFolderIsGrantedAndKeepsNothing) {
  // Deciding this takes a trial on the folder itself, so the next line checks that the trial left
  // nothing behind.
  EXPECT_EQ(storage().permissionStatus(), Status::granted);
  EXPECT_EQ(entries(), 0u);
  const auto answer = answerOf([&](auto done) { storage().request(done); });
  EXPECT_TRUE(answer.granted);
  // Unlike the camera and microphone requests, this one completes inside the call, on the thread
  // that made it.
  EXPECT_TRUE(answer.onCallersThread);
}

TEST_F(StorageProbeTest, TheHostsOwnFilesAreLeftAlone) {
  // A file of the name a fixed probe would use belongs to the host.
  const auto hostFile = folder.write("testFile.txt", "the host's notes");
  // The status must come out as granted with the name already taken, and without touching the file
  // that has it.
  EXPECT_EQ(storage().permissionStatus(), Status::granted);
  std::ifstream stream(hostFile);
  // Comparing the content catches a probe that overwrote the host's file; the count after it
  // catches one that removed the file or left its own beside it.
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(stream), {}), "the host's notes");
  EXPECT_EQ(entries(), 1u);
}

TEST_F(StorageProbeTest, AReadOnlyFolderIsDenied) {
  // Written before the permissions change, while the folder can still be written to.
  folder.write("testFile.txt", "the host's notes");
  // Read and search rights stay, so the folder can still be listed and only writing fails. They
  // are given to others as well because a child started by the superuser gives up its identity and
  // then no longer owns the folder.
  std::filesystem::permissions(
      folder.path(), std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec |
                         std::filesystem::perms::others_read | std::filesystem::perms::others_exec);
  // The child runs the test again from the start, so it has its own folder in the same state. It
  // drops the group before the user, as it could not change the group once it had given up the
  // superuser's rights. Exit code 0 means denied, answered false and still one entry; 1 means a
  // check failed; 2 means the identity could not be changed.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  // In a child process; the superuser writes anywhere, so there it becomes
  // an ordinary user first.
  EXPECT_EXIT(
      {
        if (::geteuid() == 0 && (::setgid(65534) != 0 || ::setuid(65534) != 0)) std::_Exit(2);
        const bool denied = storage().permissionStatus() == Status::denied;
        const bool answeredFalse = !answerOf([&](auto done) { storage().request(done); }).granted;
        std::_Exit(denied && answeredFalse && entries() == 1 ? 0 : 1);
      },
      ::testing::ExitedWithCode(0), "");
}

TEST_F(StorageProbeTest, NoDocumentsFolderIsUndetermined) {
  // No folder at all is an open question and not a refusal, so the status is undetermined.
  EXPECT_EQ(
      StoragePermission([] { return std::optional<std::filesystem::path>(); }).permissionStatus(),
      Status::undetermined);
  // Here a path is given but nothing was ever created there. Writing to it cannot succeed, and the
  // status is denied, unlike the case above.
  EXPECT_EQ(StoragePermission([&] {
              return std::optional(folder.path() / "missing");
            }).permissionStatus(),
            Status::denied);
}

// The internet check.

TEST(InternetPermissionTest, TheStatusIsTheCurrentPathAndTheMonitorStaysIdle) {
  for (const auto& [path, expected] : std::vector<std::pair<PathStatus, Status>>{
           {PathStatus::satisfied, Status::granted},
           {PathStatus::unsatisfied, Status::denied},
           {PathStatus::requiresConnection, Status::undetermined}}) {
    // A new monitor for each path, so the count of starts below belongs to this path alone.
    auto monitor = std::make_shared<ScriptedPathMonitor>(path);
    EXPECT_EQ(InternetUsagePermission(monitor, platform::globalQueue()).permissionStatus(),
              expected);
    // Reading the status must not start the monitor; only a request does that.
    EXPECT_EQ(monitor->starts(), 0);
  }
}

TEST(InternetPermissionTest, TheFirstPathAnswersEveryWaitingRequestThenTheMonitorIsCancelled) {
  auto monitor = std::make_shared<ScriptedPathMonitor>(PathStatus::unsatisfied);
  // A serial queue runs one block at a time, so a block that waits on it holds back everything
  // queued later, the monitor's reports included.
  auto queue = std::make_shared<platform::SerialQueue>("internet-test");
  const InternetUsagePermission internet(monitor, queue);
  // Held back until both requests wait.
  std::promise<void> release;
  // A shared future keeps the closure copyable, and the closure holds it by value, so it does not
  // depend on the promise's own future object.
  queue->async([gate = release.get_future().share()] { gate.wait(); });
  std::promise<bool> first, second;
  // The completions write to local promises by reference; the test waits for both values before it
  // goes on.
  internet.request([&](bool granted) { first.set_value(granted); });
  internet.request([&](bool granted) { second.set_value(granted); });
  // Only now may the queue go on. Released earlier, the first request might be answered and the
  // monitor cancelled before the second was waiting, and the test would no longer show that one
  // report serves both.
  release.set_value();
  EXPECT_FALSE(first.get_future().get());
  EXPECT_FALSE(second.get_future().get());
  // The monitor is cancelled once the completions have run.
  queue->sync([] {});
  EXPECT_TRUE(monitor->isCancelled());
  // Two requests, one start: the second joined the first and did not start the monitor again.
  EXPECT_EQ(monitor->starts(), 1);

  // The cancelled monitor reports nothing more: a later request is answered
  // at once from the current path.
  monitor->send({PathStatus::satisfied});
  // A monitor that has been cancelled would never call back, so a request that waited for it would
  // end in the timeout of answerOf. The true answer comes from the path just sent, where the
  // earlier two requests got false.
  const auto later = answerOf([&](auto done) { internet.request(done); });
  EXPECT_TRUE(later.granted);
  EXPECT_FALSE(later.onCallersThread);
  // The late request did not start the cancelled monitor again.
  EXPECT_EQ(monitor->starts(), 1);
}

TEST(InternetPermissionTest, TheSystemsMonitorAnswersARequest) {
  // The null tracker function is enough because nothing resolved in this test asks for a tracker.
  const PermissionsContainer container(std::make_shared<platform::di::ContainerManager>(), nullptr);
  // Kept in one variable, since each resolution brings its own monitor: the status, the request
  // and the final check must all concern the same one.
  const auto internet = container.internetPermissions()();
  // Anything but granted counts as not satisfied, so a path that still needs a connection is
  // expected to be answered with false.
  const bool satisfied = internet.permissionStatus() == Status::granted;
  const auto answer = answerOf([&](auto done) { internet.request(done); });
  EXPECT_FALSE(answer.onCallersThread);
  // The machine's connectivity does not change during the test.
  EXPECT_EQ(answer.granted, satisfied);
  // The monitor is cancelled once the completion has run.
  platform::globalQueue()->syncBarrier([] {});
  EXPECT_TRUE(internet.monitor()->isCancelled());
}

// The container.

struct RecordingTracker : AnalyticsTrackerProtocol {
  // Events are dropped; the test only checks that this very object reaches the permission gate.
  void track(const eventline::AnalyticsEvent&) const override {}
  void track(const UntypedMap&, const UntypedMap&) const override {}
};

TEST(PermissionsContainerTest, MakesNewObjectsOnEveryResolutionFromItsFactories) {
  auto manager = std::make_shared<platform::di::ContainerManager>();
  auto tracker = std::make_shared<RecordingTracker>();
  // The function returns the same tracker on each call, which makes the pointer comparison at the
  // end meaningful.
  const PermissionsContainer container(manager, [tracker] { return tracker; });
  // Both temporaries live until the end of the statement, so the two managers exist at the same
  // time and cannot share an address by chance.
  EXPECT_NE(container.permissionsManager()(), container.permissionsManager()());
  EXPECT_NE(container.internetPermissions()().monitor(),
            container.internetPermissions()().monitor());

  // A double registered for one checker reaches the live manager.
  container.photoLibraryPermissions().registerClosure([] {
    // A limited status is used because the photo checker reports it as granted, a result this
    // system's own library does not give, as the last check of the manager shows.
    return PhotoLibraryPermission(
        std::make_shared<FixedPhotoLibraryAuthorization>(AuthorizationStatus::limited));
  });
  container.storagePermissions().registerClosure(
      [] { return StoragePermission([] { return std::optional<std::filesystem::path>(); }); });
  // Resolved after the two registrations, so the manager is put together from the registered
  // checkers.
  const auto live = container.permissionsManager()();
  EXPECT_EQ(live->permissionStatus(Permission::photoLibrary), Status::granted);
  EXPECT_EQ(live->permissionStatus(Permission::storage), Status::undetermined);
  // This system has no photo library.
  manager->reset();
  // The reset has removed the registered double, and a newly resolved manager falls back to the
  // container's own photo checker.
  EXPECT_EQ(container.permissionsManager()()->permissionStatus(Permission::photoLibrary),
            Status::restricted);

  // With no providers there are no texts; what matters here is only that the gate hands back this
  // same object.
  const auto translations = lingoset::CommonTranslations::create(
                                std::make_shared<ModuleTranslations>(
                                    std::vector<std::shared_ptr<TranslationProviding>>{}))
                                ->permissions()
                                ->primer();
  const auto gate = container.withPermission(translations);
  EXPECT_NE(gate.permissionsManager, nullptr);
  EXPECT_EQ(gate.analyticsTracker, tracker);
  EXPECT_EQ(gate.translations, translations);
}

// Primer contents.

struct PrimerRow {
  std::string name;
  Permission permission;
  std::string title, subtitle, leadingIcon;
  // Set only for the combined permission, which shows a camera and a microphone; the others have a
  // single icon.
  std::optional<std::string> trailingIcon;
  // For the translated kinds these are keys, for the rest the fixed English texts. The rows are
  // filled by position, so the order of the strings matters: title, subtitle, leading icon,
  // trailing icon, banner, button.
  std::string banner, button;
};

class PrimerContentTest : public ::testing::TestWithParam<PrimerRow> {};

TEST_P(PrimerContentTest, SaysWhatIsNeededAndWhy) {
  const auto& row = GetParam();
  // Translations without a single provider, so a looked-up text comes back as its key and the rows
  // can tell which key was used.
  const auto primer = lingoset::CommonTranslations::create(
                          std::make_shared<ModuleTranslations>(
                              std::vector<std::shared_ptr<TranslationProviding>>{}))
                          ->permissions()
                          ->primer();
  const auto content = primerContent(row.permission, primer);
  EXPECT_EQ(content.title, row.title);
  EXPECT_EQ(content.subtitle, row.subtitle);
  EXPECT_EQ(content.leadingIcon.style, PralixIcon::Style::neutral);
  // Throws if the icon is not a system symbol, which fails the test and does not read the wrong
  // alternative.
  EXPECT_EQ(std::get<PralixIcon::SfSymbol>(content.leadingIcon.icon).name, row.leadingIcon);
  // The renderer has a drawing for each icon: an unknown name leaves the tile empty.
  EXPECT_TRUE(platform::ui::isSystemSymbol(row.leadingIcon)) << row.leadingIcon;
  EXPECT_EQ(content.leadingIcon.accessibilityLabel, std::nullopt);
  // Fatal, because the block below reads the content's icon whenever the row names one; going on
  // after a mismatch would dereference an empty optional.
  ASSERT_EQ(content.trailingIcon.has_value(), row.trailingIcon.has_value());
  if (row.trailingIcon) {
    EXPECT_EQ(std::get<PralixIcon::SfSymbol>(content.trailingIcon->icon).name, *row.trailingIcon);
    EXPECT_TRUE(platform::ui::isSystemSymbol(*row.trailingIcon)) << *row.trailingIcon;
  }
  // The banner has a message but no title, and no label for its icon, in every kind.
  EXPECT_EQ(content.banner.title, std::nullopt);
  EXPECT_EQ(content.banner.message, row.banner);
  EXPECT_EQ(content.banner.style, Banner::Style::warning);
  EXPECT_EQ(content.banner.iconAccessibilityLabel, std::nullopt);
  EXPECT_EQ(content.banner.accessibilityIdentifier, "banner");
  EXPECT_EQ(content.buttonTitle, row.button);
}

// Without texts, the translated kinds show their keys.
INSTANTIATE_TEST_SUITE_P(
    Kinds, PrimerContentTest,
    ::testing::Values(
        PrimerRow{"Microphone", Permission::microphone, "common.permissions.primer.audio.title",
                  "common.permissions.primer.audio.subtitle", "microphone.circle.fill",
                  std::nullopt, "common.permissions.primer.audio.body",
                  "common.permissions.primer.audio.button_enable"},
        PrimerRow{"Camera", Permission::camera, "common.permissions.primer.video.title",
                  "common.permissions.primer.video.subtitle", "camera.fill", std::nullopt,
                  "common.permissions.primer.video.body",
                  "common.permissions.primer.video.button_enable"},
        PrimerRow{"CameraAndMicrophone", Permission::cameraAndMicrophone,
                  "common.permissions.primer.video_audio.title",
                  "common.permissions.primer.video_audio.subtitle", "camera.fill",
                  "microphone.circle.fill", "common.permissions.primer.video_audio.body",
                  "common.permissions.primer.video_audio.button_enable"},
        PrimerRow{"NFC", Permission::nfc, "Allow NFC access",
                  "When prompted you must enable access to your device\u2019s NFC reader",
                  "text.page.fill", std::nullopt,
                  "We can\u2019t verify your identity without using your NFC reader",
                  "Enable NFC Reader"},
        PrimerRow{"Internet", Permission::internet, "Enable internet connection",
                  "Internet access is required to verify your identity", "network", std::nullopt,
                  "We can\u2019t verify your identity without internet", "Enable"},
        PrimerRow{"Storage", Permission::storage, "Allow file access",
                  "Enable storage access to continue", "filemenu.and.selection", std::nullopt,
                  "We can\u2019t verify your identity without accessing your storage", "Enable"},
        PrimerRow{"PhotoLibrary", Permission::photoLibrary, "Allow photo access",
                  "Enable access to your photo library to continue", "photo.stack", std::nullopt,
                  "We can\u2019t verify your identity without accessing your photo library",
                  "Enable"}),
    kit::testing::RowName());

TEST(PrimerTextsTest, FixedTextsUseTheTypographicApostrophe) {
  const auto primer = lingoset::CommonTranslations::create(
                          std::make_shared<ModuleTranslations>(
                              std::vector<std::shared_ptr<TranslationProviding>>{}))
                          ->permissions()
                          ->primer();
  // The four kinds whose texts are fixed in English. The microphone and camera kinds are left out
  // because without providers their banners are only keys, which have no apostrophe.
  for (auto kind :
       {Permission::nfc, Permission::internet, Permission::storage, Permission::photoLibrary}) {
    const auto content = primerContent(kind, primer);
    // Looks for the plain ASCII apostrophe, which must not appear anywhere in the message.
    EXPECT_EQ(content.banner.message.find('\''), std::string::npos);
    // These three bytes are the UTF-8 form of U+2019, the character the rows above write as an
    // escape. Checking for it as well keeps a message that merely lost its apostrophe from
    // passing.
    EXPECT_NE(content.banner.message.find("\xE2\x80\x99"), std::string::npos);
  }
}

}  // namespace
}  // namespace core
