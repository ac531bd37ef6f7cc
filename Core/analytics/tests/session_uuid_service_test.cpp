// The analytics session identifier: when it is kept and when renewed, what
// is stored, and the identifiers built with it.

#include "Core/analytics/session_uuid_service.h"

#include <gtest/gtest.h>

#include <barrier>
#include <set>
#include <thread>
#include <vector>

#include "Core/analytics/event_error.h"
#include "Core/analytics/identifier_provider.h"
#include "Core/analytics/tests/tracking_test_support.h"

namespace core {
namespace {

using testing::CountingUUIDs;
using testing::FixedDate;
using testing::kMarch5th;

// The keys and the form of their values are written out here rather than taken from the service,
// so a change to either fails these tests instead of silently ending sessions already stored.
constexpr const char* kActiveKey = "PralixUDKey_activeSessionUUID";
// Holds seconds since 1970 as a double; a text under this key leads to a renewal.
constexpr const char* kRenewalKey = "PralixUDKey_lastSessionUUIDRenewal";
// Begins with 5E55104D, while CountingUUIDs begins with 00000000 by default, so a kept session
// cannot be mistaken for a new one.
constexpr const char* kStoredSession = "5E55104D-0000-4000-8000-000000000000";

// What the store holds before the read, and when the read happens.
struct SessionCase {
  const char* name;
  // Seconds after the stored renewal (which is kMarch5th); none: nothing stored.
  std::optional<double> readAfter;
  // Stored under the identifier key; "" stores an empty string.
  std::optional<std::string> storedIdentifier = kStoredSession;
  bool renewalStoredAsText = false;
  // Takes precedence over storedIdentifier: the row then stores a number and no text.
  bool identifierStoredAsNumber = false;
  bool renews;
};

// Serves TEST_P and TEST_F alike. A TEST_F has no parameter, so GetParam() must not be called
// there.
class SessionUUIDServiceTest : public ::testing::TestWithParam<SessionCase> {
 protected:
  testing::TemporaryDefaults defaults;
  std::shared_ptr<FixedDate> clock = std::make_shared<FixedDate>();
  std::shared_ptr<CountingUUIDs> uuids = std::make_shared<CountingUUIDs>();

  std::shared_ptr<SessionUUIDService> service() {
    // A new service per call over the same clock, identifiers and store, so what lasts from one
    // call to the next comes from the store. A session lasts 3600 seconds.
    return std::make_shared<SessionUUIDService>(clock, uuids, 3600, defaults.store());
  }
};

TEST_P(SessionUUIDServiceTest, KeepsOrRenewsTheStoredSession) {
  const auto& row = GetParam();
  auto& store = *defaults.store();
  // Without readAfter nothing is written, whatever the other fields say, and the clock keeps its
  // start value.
  if (row.readAfter) {
    if (row.renewalStoredAsText) {
      store.set(kRenewalKey, std::string("yesterday"));
    } else {
      store.set(kRenewalKey, kMarch5th);
    }
    if (row.identifierStoredAsNumber) {
      store.set(kActiveKey, 42.0);
    } else if (row.storedIdentifier) {
      store.set(kActiveKey, *row.storedIdentifier);
    }
    clock->set(kMarch5th + *row.readAfter);
  }

  const platform::UUID session = service()->sessionUUID();

  if (row.renews) {
    EXPECT_EQ(session, CountingUUIDs::nth(1));
    EXPECT_EQ(store.value<std::string>(kActiveKey), CountingUUIDs::nth(1).uuidString());
    // The new session counts from the read itself: for the row at 3600.5 seconds the stored time
    // is kMarch5th + 3600.5.
    EXPECT_EQ(store.value<double>(kRenewalKey), clock->currentDate().timeIntervalSince1970());
  } else {
    EXPECT_EQ(session.uuidString(), kStoredSession);
    EXPECT_EQ(uuids->made(), 0);
    EXPECT_EQ(store.value<double>(kRenewalKey), kMarch5th) << "reading never extends a session";
  }
}

// The limit still belongs to the session: 3600 seconds keeps it, 3600.5 renews. A clock set back
// gives a negative age, which is below the limit. The rows with damaged values read after 10
// seconds, when age alone would keep the session, so the value must cause the renewal.
INSTANTIATE_TEST_SUITE_P(
    Sessions, SessionUUIDServiceTest,
    ::testing::Values(
        SessionCase{.name = "FreshInstallationMakesOne", .readAfter = std::nullopt, .renews = true},
        SessionCase{.name = "FiftyNineMinutesLaterKeepsIt", .readAfter = 3540, .renews = false},
        SessionCase{.name = "At3599SecondsKeepsIt", .readAfter = 3599, .renews = false},
        SessionCase{.name = "AtExactly3600SecondsKeepsIt", .readAfter = 3600, .renews = false},
        SessionCase{.name = "At3600AndAHalfSecondsRenews", .readAfter = 3600.5, .renews = true},
        SessionCase{.name = "ClockSetBackKeepsIt", .readAfter = -86400, .renews = false},
        SessionCase{.name = "EmptyIdentifierRenews",
                    .readAfter = 10,
                    .storedIdentifier = "",
                    .renews = true},
        SessionCase{.name = "MalformedIdentifierRenews",
                    .readAfter = 10,
                    .storedIdentifier = "5E55104D-not-a-uuid",
                    .renews = true},
        SessionCase{.name = "MissingIdentifierRenews",
                    .readAfter = 10,
                    .storedIdentifier = std::nullopt,
                    .renews = true},
        SessionCase{.name = "IdentifierOfTheWrongKindRenews",
                    .readAfter = 10,
                    .identifierStoredAsNumber = true,
                    .renews = true},
        SessionCase{.name = "RenewalTimeOfTheWrongKindRenews",
                    .readAfter = 10,
                    .renewalStoredAsText = true,
                    .renews = true}),
    kit::testing::RowName());

TEST_F(SessionUUIDServiceTest, ASessionLastsAnHourFromItsCreationHoweverOftenItIsRead) {
  const platform::UUID first = service()->sessionUUID();
  // If reading moved the stored time, the session would be half a second old at 3600.5 and would
  // wrongly be kept below.
  for (double after : {600.0, 1800.0, 3000.0, 3600.0}) {
    clock->set(kMarch5th + after);
    EXPECT_EQ(service()->sessionUUID(), first) << after;
  }
  clock->set(kMarch5th + 3600.5);
  const platform::UUID second = service()->sessionUUID();
  EXPECT_NE(second, first);
  // The second session began at 3600.5, so this read, exactly 3600 seconds later, is the last
  // moment that keeps it.
  clock->set(kMarch5th + 3600.5 + 3600);
  EXPECT_EQ(service()->sessionUUID(), second);
}

TEST_F(SessionUUIDServiceTest, AClockSetBackKeepsTheSessionUntilAnHourPastItsCreation) {
  const platform::UUID first = service()->sessionUUID();
  // The stored time must not follow the clock back. If it did, the read at +3600 would find an age
  // of 10800 seconds and renew.
  clock->set(kMarch5th - 7200);
  EXPECT_EQ(service()->sessionUUID(), first);
  clock->set(kMarch5th + 3600);
  EXPECT_EQ(service()->sessionUUID(), first);
  clock->set(kMarch5th + 3601);
  EXPECT_NE(service()->sessionUUID(), first);
}

TEST_F(SessionUUIDServiceTest, ARelaunchWithinTheHourReportsTheSameSession) {
  const platform::UUID first = service()->sessionUUID();
  clock->set(kMarch5th + 1200);
  // Another store on the same file stands for the next launch.
  platform::UserDefaults relaunched(defaults.store()->file());
  // Holds if the session is in the file by now: the second store shares the path with the first,
  // not the object.
  EXPECT_EQ(relaunched.value<std::string>(kActiveKey), first.uuidString());
  SessionUUIDService next(clock, std::make_shared<CountingUUIDs>(), 3600,
                          std::make_shared<platform::UserDefaults>(defaults.store()->file()));
  EXPECT_EQ(next.sessionUUID(), first);
}

TEST_F(SessionUUIDServiceTest, ReadersThatFindItExpiredTogetherMakeOneSession) {
  defaults.store()->set(kActiveKey, std::string(kStoredSession));
  defaults.store()->set(kRenewalKey, kMarch5th);
  clock->set(kMarch5th + 7200);
  // The readers share one service at an age of 7200 seconds, twice the lifetime. Checking the age
  // and renewing must be one step there, or two readers could each make a session.
  const auto shared = service();
  constexpr int kReaders = 8;
  std::barrier start(kReaders);
  // Sized beforehand, so each thread writes an element of its own and needs no lock.
  std::vector<platform::UUID> seen(kReaders);
  {
    // The block is there for its end: the jthreads join when the vector is destroyed, so the
    // results are read after the last write.
    std::vector<std::jthread> readers;
    for (int i = 0; i < kReaders; ++i) {
      readers.emplace_back([&, i] {
        start.arrive_and_wait();
        seen[i] = shared->sessionUUID();
      });
    }
  }
  EXPECT_EQ(uuids->made(), 1);
  for (const auto& session : seen) EXPECT_EQ(session, CountingUUIDs::nth(1));
}

// --- Identifiers -------------------------------------------------------------------

class IdentifierProviderTest : public SessionUUIDServiceTest {
 protected:
  // The session service is new each time but uses the same store, so two calls in a test report
  // the same session.
  IdentifierProvider provider(SDKToken token) {
    return IdentifierProvider{std::move(token), service()};
  }
  nlohmann::json identifiersJSON(SDKToken token) {
    return nlohmann::json::parse(
        eventEncoder(platform::TimeZone::fixed(0)).encodeToString(provider(token).identifiers()));
  }
};

TEST_F(IdentifierProviderTest, AClassicTokenGivesNoWorkflowRun) {
  // Whole objects are compared, so workflowRunId must be absent; a null would fail as well.
  EXPECT_EQ(identifiersJSON(testing::analyticsToken("https://api.example")),
            nlohmann::json::parse(R"({"sessionId": "00000000-0000-4000-8000-000000000001",
                                      "applicantId": "AAAAAAAA-BBBB-4CCC-8DDD-EEEEEEEEEEEE"})"));
}

// The run id is lower case in the token and upper case in the output. One that is no UUID, such as
// run-7, is left out without failing the call, unlike the applicant below.
TEST_F(IdentifierProviderTest, AWorkflowTokenGivesItsRunWhenItIsAUUID) {
  EXPECT_EQ(identifiersJSON(testing::analyticsToken("https://api.example",
                                                    "0f0f0f0f-1e1e-4d2d-8c3c-4b4b4b4b4b4b")),
            nlohmann::json::parse(R"({"sessionId": "00000000-0000-4000-8000-000000000001",
                                      "applicantId": "AAAAAAAA-BBBB-4CCC-8DDD-EEEEEEEEEEEE",
                                      "workflowRunId": "0F0F0F0F-1E1E-4D2D-8C3C-4B4B4B4B4B4B"})"));
  EXPECT_FALSE(identifiersJSON(testing::analyticsToken("https://api.example", "run-7"))
                   .contains("workflowRunId"));
}

TEST_F(IdentifierProviderTest, AnApplicantThatIsNoUUIDFailsAfterTheSessionWasRead) {
  const auto token =
      testing::analyticsToken("https://api.example", std::nullopt, testing::kClientId, "app-1");
  const auto failure = testing::failureOf([&] { provider(token).identifiers(); });
  const auto* error = testing::as<EventError>(failure);
  ASSERT_NE(error, nullptr);
  EXPECT_EQ(error->kind(), EventError::Kind::invalidApplicantID);
  // The error's text must not repeat the value it rejects.
  EXPECT_EQ(std::string(error->what()).find("app-1"), std::string::npos);
  // The session was stored although the call failed, so identifiers() must read it before it
  // rejects the applicant.
  EXPECT_EQ(defaults.store()->value<std::string>(kActiveKey), CountingUUIDs::nth(1).uuidString());
}

TEST_F(IdentifierProviderTest, AClientThatIsNoUUIDFails) {
  // The applicant is valid here, so the client is the one identifier at fault.
  const auto token = testing::analyticsToken("https://api.example", std::nullopt, "client-1",
                                             testing::kApplicantId);
  const auto* error =
      testing::as<EventError>(testing::failureOf([&] { provider(token).client(); }));
  ASSERT_NE(error, nullptr);
  EXPECT_EQ(error->kind(), EventError::Kind::invalidClientUUID);
}

}  // namespace
}  // namespace core
