/*
 * Makes a self-signed certificate for the loopback address, writes it and its private key as PEM
 * files into a given directory and works out the pin of its public key. The signature covers the
 * fields and extensions as they stand when it is made, so it comes after the last of them and
 * before the files are written. A failure to make the key or to write a file ends in an exception.
 */
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>

#include <cstdio>
#include <functional>
#include <memory>
#include <stdexcept>

#include "platform/coding/data.h"
#include "platform/crypto/crypto.h"
#include "tools/sandbox-service/sandbox_service.h"

namespace sandbox {

namespace {

struct KeyDeleter {
  void operator()(EVP_PKEY* key) const { EVP_PKEY_free(key); }
};
struct CertificateDeleter {
  void operator()(X509* certificate) const { X509_free(certificate); }
};

// The body returns 1 on success, as the PEM writers do. The file is closed before that result is
// checked, so a failed write leaves no open handle.
void write(const std::string& path, const std::function<int(FILE*)>& body) {
  FILE* file = std::fopen(path.c_str(), "w");
  if (!file) throw std::runtime_error("Cannot write " + path);
  const int written = body(file);
  std::fclose(file);
  if (written != 1) throw std::runtime_error("Cannot write " + path);
}

}  // namespace

SandboxCertificate SandboxCertificate::make(const std::string& directory) {
  std::unique_ptr<EVP_PKEY, KeyDeleter> key(EVP_EC_gen("P-256"));
  std::unique_ptr<X509, CertificateDeleter> certificate(X509_new());
  if (!key || !certificate) throw std::runtime_error("Cannot make a certificate");
  // Versions count from zero: 2 means X.509 v3, which extensions need.
  X509_set_version(certificate.get(), 2);
  ASN1_INTEGER_set(X509_get_serialNumber(certificate.get()), 1);
  // A start one minute in the past admits a client whose clock runs slightly behind.
  X509_gmtime_adj(X509_getm_notBefore(certificate.get()), -60);
  X509_gmtime_adj(X509_getm_notAfter(certificate.get()), 3600);
  X509_set_pubkey(certificate.get(), key.get());
  X509_NAME* name = X509_get_subject_name(certificate.get());
  X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC,
                             reinterpret_cast<const unsigned char*>("127.0.0.1"), -1, -1, 0);
  X509_set_issuer_name(certificate.get(), name);
  X509V3_CTX context;
  X509V3_set_ctx_nodb(&context);
  X509V3_set_ctx(&context, certificate.get(), certificate.get(), nullptr, nullptr, 0);
  for (const auto& [nid, value] : {std::pair{NID_subject_alt_name, "IP:127.0.0.1,DNS:localhost"},
                                   std::pair{NID_basic_constraints, "critical,CA:TRUE"}}) {
    X509_EXTENSION* extension = X509V3_EXT_conf_nid(nullptr, &context, nid, value);
    // The certificate takes a copy, so the extension is freed here.
    X509_add_ext(certificate.get(), extension, -1);
    X509_EXTENSION_free(extension);
  }
  X509_sign(certificate.get(), key.get(), EVP_sha256());

  SandboxCertificate result{directory + "/cert.pem", directory + "/key.pem", {}};
  write(result.certificateFile,
        [&](FILE* file) { return PEM_write_X509(file, certificate.get()); });
  write(result.privateKeyFile, [&](FILE* file) {
    return PEM_write_PrivateKey(file, key.get(), nullptr, nullptr, 0, nullptr, nullptr);
  });

  // With a null pointer, i2d_PUBKEY allocates the buffer itself.
  unsigned char* der = nullptr;
  const int length = i2d_PUBKEY(key.get(), &der);
  if (length <= 0) throw std::runtime_error("Cannot read the public key");
  result.publicKeyPin =
      platform::crypto::sha256(platform::Data(std::vector<std::uint8_t>(der, der + length)))
          .base64EncodedString();
  OPENSSL_free(der);
  return result;
}

}  // namespace sandbox
