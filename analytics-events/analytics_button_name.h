/*
 * One list of entries supplies both the enumerators of AnalyticsButtonName and their raw strings,
 * so the two cannot drift apart. Each entry pairs an identifier with a text spelled by hand, so
 * renaming an enumerator leaves its raw value as it was. A new button needs one new entry, and
 * both expansions below pick it up.
 */
#pragma once
// The buttons that button events name.

#include "platform/coding/raw_value.h"

namespace eventline {

// `continue` is a keyword, hence the underscore; the raw value is "Continue".
#define EVENTLINE_ANALYTICS_BUTTON_NAME_CASES(X)    \
  X(_continue, "Continue")                          \
  X(upload, "Upload")                               \
  X(retry, "Retry")                                 \
  X(countrySelect, "CountrySelect")                 \
  X(documentTypeSelect, "DocumentTypeSelect")       \
  X(record, "Record")                               \
  X(permissionsRequest, "PermissionsRequest")       \
  X(pageRefresh, "PageRefresh")                     \
  X(granted, "Granted")                             \
  X(declined, "Declined")                           \
  X(crossDeviceLinkMethod, "CrossDeviceLinkMethod") \
  X(continueToCrossDevice, "ContinueToCrossDevice") \
  X(complete, "Complete")                           \
  X(finish, "Finish")                               \
  X(needHelp, "NeedHelp")                           \
  X(next, "Next")                                   \
  X(play, "Play")                                   \
  X(pause, "Pause")                                 \
  X(sendLink, "SendLink")                           \
  X(sendCode, "SendCode")                           \
  X(copy, "Copy")                                   \
  X(verificationCode, "VerificationCode")           \
  X(abort, "Abort")                                 \
  X(sign, "Sign")                                   \
  X(create, "Create")                               \
  X(verificationOption, "VerificationOption")       \
  X(authenticate, "Authenticate")                   \
  X(add, "Add")                                     \
  X(share, "Share")                                 \
  X(download, "Download")                           \
  X(nfcStartScanning, "NfcStartScanning")           \
  X(skip, "Skip")                                   \
  X(exitVerification, "ExitVerification")           \
  X(unlock, "Unlock")

// The list macro applies whatever macro it is given to each entry, so X(upload, "Upload")
// contributes the enumerator upload here.
enum class AnalyticsButtonName { EVENTLINE_ANALYTICS_BUTTON_NAME_CASES(PLATFORM_ENUM_CASE) };
// Expands the same list a second time, now for the strings. It has to follow the enum, because it
// names the type.
PLATFORM_RAW_VALUES(AnalyticsButtonName, EVENTLINE_ANALYTICS_BUTTON_NAME_CASES)

}  // namespace eventline
