#pragma once

#include <openssl/evp.h>
#include <openssl/x509.h>

#include <memory>
#include <string>

namespace quenbrook::test {

struct KeyFree {
    void operator()(EVP_PKEY* key) const { EVP_PKEY_free(key); }
};
struct CertFree {
    void operator()(X509* cert) const { X509_free(cert); }
};
using Key = std::unique_ptr<EVP_PKEY, KeyFree>;
using Cert = std::unique_ptr<X509, CertFree>;

struct KeyAndCert {
    Key key;
    Cert cert;
};

// Certificates made afresh for one test run: a CA, a server certificate it signs for 127.0.0.1
// and localhost, one it signs for another host, and a self-signed one that nobody trusts.
class TestCertificates {
public:
    TestCertificates();

    const KeyAndCert& Loopback() const { return loopback_; }
    const KeyAndCert& OtherHost() const { return otherHost_; }
    const KeyAndCert& Untrusted() const { return untrusted_; }
    // The CA's certificate in PEM, for the client's CA file.
    std::string CaPem() const;

private:
    KeyAndCert ca_;
    KeyAndCert loopback_;
    KeyAndCert otherHost_;
    KeyAndCert untrusted_;
};

}  // namespace quenbrook::test
