#pragma once

#include <QByteArray>

// A certificate and key for test servers on this machine.
namespace TestCertificate {
// Self-signed, valid 2000-2100, for 127.0.0.1, ::1 and localhost, and for the names a test proxy
// takes to this machine (files.example, 192.0.2.10, 2001:db8::10); trusted only where a test adds
// it.
inline const QByteArray kCertificate = "-----BEGIN CERTIFICATE-----\n"
                                       "MIIBojCCAUigAwIBAgIBATAKBggqhkjOPQQDAjAUMRIwEAYDVQQDDAkxMjcuMC4w\n"
                                       "LjEwIBcNMDAwMTAxMDAwMDAwWhgPMjEwMDAxMDEwMDAwMDBaMBQxEjAQBgNVBAMM\n"
                                       "CTEyNy4wLjAuMTBZMBMGByqGSM49AgEGCCqGSM49AwEHA0IABF8EkhI/sMbV7XSr\n"
                                       "F3tneLwg5K7wn8T3OcFDa5v4yXwM3BKQaogdpIwTEPwoz2VYNYuBsWx5f0+XHAuY\n"
                                       "hs+mAvGjgYgwgYUwUwYDVR0RBEwwSocEfwAAAYcQAAAAAAAAAAAAAAAAAAAAAYIJ\n"
                                       "bG9jYWxob3N0gg1maWxlcy5leGFtcGxlhwTAAAIKhxAgAQ24AAAAAAAAAAAAAAAQ\n"
                                       "MA8GA1UdEwEB/wQFMAMBAf8wHQYDVR0OBBYEFIBzapMFbZHOQHY2nJVLKPUETf2V\n"
                                       "MAoGCCqGSM49BAMCA0gAMEUCIQCisML9vBasjm8UEuAcBhgq7AvmPTIdSv6kaKre\n"
                                       "LURSJAIgcxN+J/e/ZgJf+G9cn1z1Obt2MW3iguylqRIEy8aCH4Q=\n"
                                       "-----END CERTIFICATE-----\n";
inline const QByteArray kKey = "-----BEGIN PRIVATE KEY-----\n"
                               "MIGHAgEAMBMGByqGSM49AgEGCCqGSM49AwEHBG0wawIBAQQg4Hgn4lBfa+ThfG2x\n"
                               "pH8wjUYYGqry2YY/pFYgV476fPChRANCAARfBJISP7DG1e10qxd7Z3i8IOSu8J/E\n"
                               "9znBQ2ub+Ml8DNwSkGqIHaSMExD8KM9lWDWLgbFseX9PlxwLmIbPpgLx\n"
                               "-----END PRIVATE KEY-----\n";

} // namespace TestCertificate
