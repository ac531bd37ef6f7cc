/*
 * Lists the accepted proof-of-address documents once and derives both the enum and its text values
 * from that list.
 */
#pragma once

#include "platform/coding/raw_value.h"

namespace portica {

// Each entry pairs a C++ name with its JSON text, so X(gasBill, "gas_bill") yields the enumerator
// gasBill, written as "gas_bill". The texts are part of the JSON format: changing one breaks the
// reading of data that holds the old text, while renaming the C++ name leaves the format alone. A
// new document type needs one line here, with a trailing backslash unless it is the last.
#define PORTICA_PROOF_OF_ADDRESS_TYPE_CASES(X)                            \
  X(accommodationTenancyCertificate, "accommodation_tenancy_certificate") \
  X(addressCertificate, "address_certificate")                            \
  X(bankBuildingSocietyStatement, "bank_building_society_statement")      \
  X(benefitLetters, "benefit_letters")                                    \
  X(councilTax, "council_tax")                                            \
  X(electricityBill, "electricity_bill")                                  \
  X(exchangeHouseStatement, "exchange_house_statement")                   \
  X(gasBill, "gas_bill")                                                  \
  X(generalLetter, "general_letter")                                      \
  X(identityDocumentWithAddress, "identity_document_with_address")        \
  X(insuranceStatement, "insurance_statement")                            \
  X(internetBill, "internet_bill")                                        \
  X(mobilePhoneBill, "mobile_phone_bill")                                 \
  X(mortgageStatement, "mortgage_statement")                              \
  X(pensionPropertyStatementLetter, "pension_property_statement_letter")  \
  X(phoneBill, "phone_bill")                                              \
  X(utilityBill, "utility_bill")                                          \
  X(waterBill, "water_bill")

// The kinds of proof-of-address document a step may accept.
enum class ProofOfAddressType { PORTICA_PROOF_OF_ADDRESS_TYPE_CASES(PLATFORM_ENUM_CASE) };
// Must expand the same list as the enum above, or the enumerators and their texts would drift
// apart.
PLATFORM_RAW_VALUES(ProofOfAddressType, PORTICA_PROOF_OF_ADDRESS_TYPE_CASES)

}  // namespace portica
