#pragma once
// A self-signed certificate for 127.0.0.1 and localhost with its key, only for the tests' TLS servers: a client
// that trusts it (certificadoDePrueba() as its CA) verifies the server; any other client refuses it. Valid from
// 2000 to 2199, so no clock of a test machine falls outside it.
#include <QSslCertificate>
#include <QSslConfiguration>
#include <QSslKey>

namespace testing_support {

inline constexpr const char* kCertificadoDePrueba = R"(
-----BEGIN CERTIFICATE-----
MIIBsDCCAVagAwIBAgIBATAKBggqhkjOPQQDAjAmMRIwEAYDVQQDDAkxMjcuMC4w
LjExEDAOBgNVBAoMB1BydWViYXMwIBcNMDAwMTAxMDAwMDAwWhgPMjE5OTEyMzEy
MzU5NTlaMCYxEjAQBgNVBAMMCTEyNy4wLjAuMTEQMA4GA1UECgwHUHJ1ZWJhczBZ
MBMGByqGSM49AgEGCCqGSM49AwEHA0IABNheG0sAbVbk7u07/TPKo/D/bmcjliV+
EUTYffa/K4w/N1+w3o2dTYG7vMTX7j5JfhZjDWC9rSch3AiDC8t2OeijczBxMBoG
A1UdEQQTMBGHBH8AAAGCCWxvY2FsaG9zdDAPBgNVHRMBAf8EBTADAQH/MA4GA1Ud
DwEB/wQEAwIChDATBgNVHSUEDDAKBggrBgEFBQcDATAdBgNVHQ4EFgQUAzy37foJ
Ba6s0jCy5Xu9VSw/yccwCgYIKoZIzj0EAwIDSAAwRQIhALsVuvQnsNZ0Jc345IWY
D6xTy8y0LWZS+tCjzEigvXUSAiAUFdxV/wKyWDuJHwXM5r9e0EuS8UT5tCLF1ja4
0vzqSw==
-----END CERTIFICATE-----
)";

inline constexpr const char* kClaveDePrueba = R"(
-----BEGIN PRIVATE KEY-----
MIGHAgEAMBMGByqGSM49AgEGCCqGSM49AwEHBG0wawIBAQQg0ar9sItQEHn6UvPb
dT78Qnp+J5PsI472pfBHXO6dprqhRANCAATYXhtLAG1W5O7tO/0zyqPw/25nI5Yl
fhFE2H32vyuMPzdfsN6NnU2Bu7zE1+4+SX4WYw1gva0nIdwIgwvLdjno
-----END PRIVATE KEY-----
)";

inline QSslCertificate certificadoDePrueba() {
    return QSslCertificate(QByteArray(kCertificadoDePrueba).trimmed(), QSsl::Pem);
}

// What a TLS server of the tests serves with.
inline QSslConfiguration tlsDelServidorDePrueba() {
    QSslConfiguration configuracion = QSslConfiguration::defaultConfiguration();
    configuracion.setLocalCertificate(certificadoDePrueba());
    configuracion.setPrivateKey(QSslKey(QByteArray(kClaveDePrueba).trimmed(), QSsl::Ec, QSsl::Pem));
    configuracion.setPeerVerifyMode(QSslSocket::VerifyNone);
    return configuracion;
}

// A client's TLS settings that trust only the test certificate.
inline QSslConfiguration tlsQueConfiaEnLaPrueba() {
    QSslConfiguration configuracion = QSslConfiguration::defaultConfiguration();
    configuracion.setCaCertificates({certificadoDePrueba()});
    return configuracion;
}

}  // namespace testing_support
