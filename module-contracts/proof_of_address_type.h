/*
 * Defines the enumeration of proof-of-address kinds together with the text that stands for each
 * kind. A single table is expanded once into enumerators and once into raw values, so adding a
 * kind means adding one line to it.
 */
#pragma once
// The proof-of-address document kinds these contracts know.

#include "platform/coding/raw_value.h"

namespace covenary {

// Each case spells out its text, even v5C, where only the letter case differs from v5c. Keep the
// texts distinct, since two cases sharing one could not be told apart when read back. Broad and
// narrow kinds are independent: utilityBill does not include gasBill or waterBill, nor phoneBill
// mobilePhoneBill.
#define COVENARY_PROOF_OF_ADDRESS_TYPE_CASES(X)                           \
  X(accommodationTenancyCertificate, "accommodation_tenancy_certificate") \
  X(addressCertificate, "address_certificate")                            \
  X(bankBuildingSocietyStatement, "bank_building_society_statement")      \
  X(bankStatement, "bank_statement")                                      \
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
  X(v5C, "v5c")                                                           \
  X(waterBill, "water_bill")

enum class ProofOfAddressType { COVENARY_PROOF_OF_ADDRESS_TYPE_CASES(PLATFORM_ENUM_CASE) };
PLATFORM_RAW_VALUES(ProofOfAddressType, COVENARY_PROOF_OF_ADDRESS_TYPE_CASES)

}  // namespace covenary
