/*
 * Generates P-256 keys and X.509 v3 certificates in memory with OpenSSL. Make builds a certificate
 * that is either signed by the given issuer or self-signed, and it turns a certificate into a CA
 * when altNames is empty. The constructor makes the CA first and then the leaf certificates from
 * it. CaPem exports the CA certificate as text.
 */
#include "TestCertificates.h"

#include <openssl/pem.h>
#include <openssl/x509v3.h>

#include <stdexcept>

namespace quenbrook::test {

namespace {

void Check(bool ok, const char* what) {
    if (!ok) {
        throw std::runtime_error(std::string("making test certificates: ") + what);
    }
}

void AddExtension(X509* cert, X509* issuer, int nid, const char* value) {
    X509V3_CTX context;
    // Giving the context both the issuer and the subject lets extension values that refer to
    // either certificate be resolved.
    X509V3_set_ctx(&context, issuer, cert, nullptr, nullptr, 0);
    X509_EXTENSION* extension = X509V3_EXT_conf_nid(nullptr, &context, nid, value);
    Check(extension != nullptr, "extension");
    // X509_add_ext stores its own copy, so the extension made here is freed right away.
    X509_add_ext(cert, extension, -1);
    X509_EXTENSION_free(extension);
}

// Signed by the issuer, or by itself when there is none. altNames empty makes a CA.
KeyAndCert Make(const char* commonName, const char* altNames, const KeyAndCert* issuer) {
    // The static counter gives each certificate made in the process a distinct serial, across
    // TestCertificates objects too.
    static long serial = 1;
    KeyAndCert made{Key(EVP_EC_gen("P-256")), Cert(X509_new())};
    Check(made.key && made.cert, "key");
    X509* cert = made.cert.get();
    // Version value 2 means X.509 v3, which extensions require.
    X509_set_version(cert, 2);
    ASN1_INTEGER_set(X509_get_serialNumber(cert), serial++);
    // The validity window runs from an hour ago to a day ahead, so a certificate is valid as soon
    // as it is made.
    X509_gmtime_adj(X509_getm_notBefore(cert), -3600);
    X509_gmtime_adj(X509_getm_notAfter(cert), 24 * 3600);
    X509_set_pubkey(cert, made.key.get());
    X509_NAME_add_entry_by_txt(X509_get_subject_name(cert), "CN", MBSTRING_ASC,
                               reinterpret_cast<const unsigned char*>(commonName), -1, -1, 0);
    // Without an issuer the certificate signs itself, so its issuer name equals its own subject.
    X509* signer = issuer != nullptr ? issuer->cert.get() : cert;
    X509_set_issuer_name(cert, X509_get_subject_name(signer));
    // Empty altNames yields a critical CA:TRUE with certificate-signing usage; otherwise it yields
    // a leaf with CA:FALSE and the given subject alternative names.
    if (altNames[0] == '\0') {
        AddExtension(cert, signer, NID_basic_constraints, "critical,CA:TRUE");
        AddExtension(cert, signer, NID_key_usage, "critical,keyCertSign,cRLSign");
    } else {
        AddExtension(cert, signer, NID_basic_constraints, "CA:FALSE");
        AddExtension(cert, signer, NID_subject_alt_name, altNames);
    }
    // The signing key must match the signer chosen above: the issuer's key, or the certificate's
    // own key.
    EVP_PKEY* signingKey = issuer != nullptr ? issuer->key.get() : made.key.get();
    Check(X509_sign(cert, signingKey, EVP_sha256()) > 0, "signature");
    return made;
}

}  // namespace

// The members are initialised in declaration order, and ca_ is declared first, so it exists before
// loopback_ and otherHost_ take its address.
TestCertificates::TestCertificates()
    : ca_(Make("Quenbrook Test CA", "", nullptr)),
      loopback_(Make("127.0.0.1", "IP:127.0.0.1,DNS:localhost", &ca_)),
      otherHost_(Make("other.example", "DNS:other.example", &ca_)),
      untrusted_(Make("127.0.0.1", "IP:127.0.0.1,DNS:localhost", nullptr)) {}

std::string TestCertificates::CaPem() const {
    BIO* bio = BIO_new(BIO_s_mem());
    PEM_write_bio_X509(bio, ca_.cert.get());
    char* data = nullptr;
    // The memory BIO's data is not nul-terminated, so the returned length bounds the copy.
    const long size = BIO_get_mem_data(bio, &data);
    std::string pem(data, static_cast<std::size_t>(size));
    BIO_free(bio);
    return pem;
}

}  // namespace quenbrook::test
