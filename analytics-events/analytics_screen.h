/*
 * Keeps the screen names in one list of identifier and text pairs, from which the enum and its raw
 * strings are both generated. The list macro takes another macro as its argument, so a second enum
 * can be built from the same entries without copying them. An entry added here therefore appears
 * in AnalyticsScreen and AnalyticsScreenName alike. Each entry but the last ends in a backslash,
 * which a new final entry has to respect.
 */
#pragma once
// The kit's screens, as the dynamic runtime context and the navigation events
// name them.

#include "platform/coding/raw_value.h"

namespace eventline {

// Shared with AnalyticsScreenName, a distinct type with the same cases.
#define EVENTLINE_ANALYTICS_SCREEN_CASES(X)                 \
  X(welcome, "Welcome")                                     \
  X(complete, "Complete")                                   \
  X(ial2, "Ial2")                                           \
  X(intro, "Intro")                                         \
  X(recovery, "Recovery")                                   \
  X(retry, "Retry")                                         \
  X(consentDisclaimer, "ConsentDisclaimer")                 \
  X(capture, "Capture")                                     \
  X(nfcScan, "NfcScan")                                     \
  X(uploadSpinner, "UploadSpinner")                         \
  X(error, "Error")                                         \
  X(getLink, "GetLink")                                     \
  X(smsSent, "SmsSent")                                     \
  X(verificationCode, "VerificationCode")                   \
  X(sendCode, "SendCode")                                   \
  X(smsSuccess, "SmsSuccess")                               \
  X(sessionConnected, "SessionConnected")                   \
  X(uploadCompleted, "UploadCompleted")                     \
  X(verificationSelection, "VerificationSelection")         \
  X(address, "Address")                                     \
  X(countryResidence, "CountryResidence")                   \
  X(personalInformation, "PersonalInformation")             \
  X(nationalIdNumber, "NationalIdNumber")                   \
  X(selection, "Selection")                                 \
  X(countrySelection, "CountrySelection")                   \
  X(documentTypeSelection, "DocumentTypeSelection")         \
  X(imageQualityGuide, "ImageQualityGuide")                 \
  X(upload, "Upload")                                       \
  X(preview, "Preview")                                     \
  X(consent, "Consent")                                     \
  X(confirmation, "Confirmation")                           \
  X(reconnecting, "Reconnecting")                           \
  X(pendingMobileAppOperation, "PendingMobileAppOperation") \
  X(loading, "Loading")                                     \
  X(shareCode, "ShareCode")                                 \
  X(pinEntry, "PinEntry")                                   \
  X(chipBlocked, "ChipBlocked")                             \
  X(deviceNotSupported, "DeviceNotSupported")

// Although AnalyticsScreenName has the same cases, the two scoped enums do not convert to each
// other implicitly, so a value of one cannot be passed as the other by accident.
enum class AnalyticsScreen { EVENTLINE_ANALYTICS_SCREEN_CASES(PLATFORM_ENUM_CASE) };
// Takes the strings from the same entries as the enum, so nfcScan gets "NfcScan" and a case cannot
// be added without its text.
PLATFORM_RAW_VALUES(AnalyticsScreen, EVENTLINE_ANALYTICS_SCREEN_CASES)

}  // namespace eventline
