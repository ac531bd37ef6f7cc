// Certificate pinning against a local TLS server whose self-signed
// certificate is made by the test.

#include <gtest/gtest.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>

#include <filesystem>
#include <fstream>

#include "platform/crypto/crypto.h"
#include "platform/http/tests/loopback_server.h"
#include "platform/http/url_session.h"

namespace platform {
namespace {

struct SelfSignedCertificate {
  std::filesystem::path certificateFile;
  std::filesystem::path keyFile;
  std::string pin;  // Base64 SHA-256 of the public key
};

SelfSignedCertificate makeCertificate(const std::filesystem::path& directory) {
  EVP_PKEY* key = EVP_EC_gen("P-256");
  X509* certificate = X509_new();
  X509_set_version(certificate, 2);
  ASN1_INTEGER_set(X509_get_serialNumber(certificate), 1);
  X509_gmtime_adj(X509_getm_notBefore(certificate), -60);
  X509_gmtime_adj(X509_getm_notAfter(certificate), 3600);
  X509_set_pubkey(certificate, key);
  X509_NAME* name = X509_get_subject_name(certificate);
  X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC,
                             reinterpret_cast<const unsigned char*>("localhost"), -1, -1, 0);
  X509_set_issuer_name(certificate, name);
  X509V3_CTX context;
  X509V3_set_ctx_nodb(&context);
  X509V3_set_ctx(&context, certificate, certificate, nullptr, nullptr, 0);
  for (const auto& [nid, value] : {std::pair{NID_subject_alt_name, "DNS:localhost"},
                                   std::pair{NID_basic_constraints, "critical,CA:TRUE"}}) {
    X509_EXTENSION* extension = X509V3_EXT_conf_nid(nullptr, &context, nid, value);
    X509_add_ext(certificate, extension, -1);
    X509_EXTENSION_free(extension);
  }
  X509_sign(certificate, key, EVP_sha256());

  SelfSignedCertificate result{directory / "cert.pem", directory / "key.pem", {}};
  FILE* file = std::fopen(result.certificateFile.c_str(), "w");
  PEM_write_X509(file, certificate);
  std::fclose(file);
  file = std::fopen(result.keyFile.c_str(), "w");
  PEM_write_PrivateKey(file, key, nullptr, nullptr, 0, nullptr, nullptr);
  std::fclose(file);

  unsigned char* der = nullptr;
  const int length = i2d_PUBKEY(key, &der);
  result.pin =
      crypto::sha256(Data(std::vector<std::uint8_t>(der, der + length))).base64EncodedString();
  OPENSSL_free(der);
  X509_free(certificate);
  EVP_PKEY_free(key);
  return result;
}

class CertificatePinningTest : public ::testing::Test {
 protected:
  void SetUp() override {
    directory = std::filesystem::temp_directory_path() /
                ("pinning-" + std::to_string(::getpid()) + "-" + std::to_string(++counter));
    std::filesystem::create_directories(directory);
    certificate = makeCertificate(directory);
    server = std::make_unique<testing::LoopbackServer>(std::make_unique<httplib::SSLServer>(
        certificate.certificateFile.c_str(), certificate.keyFile.c_str()));
    server->routes().Get("/", [](const httplib::Request&, httplib::Response& res) {
      res.set_content("secure", "text/plain");
    });
    server->start();
  }
  void TearDown() override {
    server.reset();
    std::filesystem::remove_all(directory);
  }

  URLSessionConfiguration trusting() const {
    URLSessionConfiguration configuration;
    configuration.trustedCertificateAuthorityFile = certificate.certificateFile.string();
    return configuration;
  }

  // The status, or the error code of the failure.
  std::variant<int, URLError::Code> fetch(const URLSessionConfiguration& configuration) const {
    try {
      return URLSession(configuration)
          .data(*URL::fromString(server->url("/", "https", "localhost")))
          .second.statusCode;
    } catch (const URLError& error) {
      return error.code();
    }
  }

  static inline int counter = 0;
  std::filesystem::path directory;
  SelfSignedCertificate certificate;
  std::unique_ptr<testing::LoopbackServer> server;
};

TEST_F(CertificatePinningTest, TheRightPinPasses) {
  auto configuration = trusting();
  configuration.pinnedPublicKeyHashes = {"AAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAA=",
                                         certificate.pin};
  EXPECT_EQ(fetch(configuration), (std::variant<int, URLError::Code>(200)));
}

TEST_F(CertificatePinningTest, AWrongPinFails) {
  auto configuration = trusting();
  configuration.pinnedPublicKeyHashes = {"AAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAA="};
  EXPECT_EQ(fetch(configuration),
            (std::variant<int, URLError::Code>(URLError::Code::publicKeyPinMismatch)));
}

TEST_F(CertificatePinningTest, MalformedPinsRefuseEveryServer) {
  auto configuration = trusting();
  configuration.pinnedPublicKeyHashes = {"not a pin"};
  EXPECT_EQ(fetch(configuration),
            (std::variant<int, URLError::Code>(URLError::Code::publicKeyPinMismatch)));
}

TEST_F(CertificatePinningTest, PinsApplyOnlyToTheirHosts) {
  auto configuration = trusting();
  configuration.pinnedPublicKeyHashes = {"AAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAA="};
  configuration.pinnedHosts = {"api.example.test"};
  EXPECT_EQ(fetch(configuration), (std::variant<int, URLError::Code>(200)));
}

TEST_F(CertificatePinningTest, VerificationStaysOnWithoutPins) {
  EXPECT_EQ(fetch(URLSessionConfiguration{}),
            (std::variant<int, URLError::Code>(URLError::Code::serverCertificateUntrusted)));
  EXPECT_EQ(fetch(trusting()), (std::variant<int, URLError::Code>(200)));
}

}  // namespace
}  // namespace platform
