#pragma once

#include <QByteArray>

// A certificate and key for test servers on 127.0.0.1.
namespace TestCertificate {
// Self-signed for 127.0.0.1, valid 2000-2100; trusted only where a test adds it.
inline const QByteArray kCertificate = "-----BEGIN CERTIFICATE-----\n"
                                       "MIIBXTCCAQKgAwIBAgIBATAKBggqhkjOPQQDAjAUMRIwEAYDVQQDDAkxMjcuMC4w\n"
                                       "LjEwIBcNMDAwMTAxMDAwMDAwWhgPMjEwMDAxMDEwMDAwMDBaMBQxEjAQBgNVBAMM\n"
                                       "CTEyNy4wLjAuMTBZMBMGByqGSM49AgEGCCqGSM49AwEHA0IABIGiEii7TGBIbCj5\n"
                                       "C0Gmb+FSfmADN5NKOh25XT8SnSm9IExiw8EAOo6bK+Vg+zkm5/pdDhzxWz1iy/uw\n"
                                       "rV0plo2jQzBBMA8GA1UdEQQIMAaHBH8AAAEwDwYDVR0TAQH/BAUwAwEB/zAdBgNV\n"
                                       "HQ4EFgQU2rK7klzJLQcLdmJ0U/tzgypC7D8wCgYIKoZIzj0EAwIDSQAwRgIhAMEw\n"
                                       "Z1y2TDmWkVmDzyrc6qQ7P0zB8Dmb7Ng6ndQVeVJgAiEA88lKfI8oa34mIExVNFbF\n"
                                       "4IhMchLDQcwUJF1/dTeyXJo=\n"
                                       "-----END CERTIFICATE-----\n";
inline const QByteArray kKey = "-----BEGIN PRIVATE KEY-----\n"
                               "MIGHAgEAMBMGByqGSM49AgEGCCqGSM49AwEHBG0wawIBAQQgjYYDC7amo6K1XHUB\n"
                               "2uBcZr16jBSeVMOng2w8tzDHh0yhRANCAASBohIou0xgSGwo+QtBpm/hUn5gAzeT\n"
                               "SjoduV0/Ep0pvSBMYsPBADqOmyvlYPs5Juf6XQ4c8Vs9Ysv7sK1dKZaN\n"
                               "-----END PRIVATE KEY-----\n";

} // namespace TestCertificate
