#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

// A temporary program folder for the lifetime of the object.
class TempProgramFolder {
public:
    TempProgramFolder();
    ~TempProgramFolder();
    QString path() const; // with trailing '/'
    QString file(const QString& name) const { return path() + name; }

private:
    QTemporaryDir m_dir;
};

QByteArray readBytes(const QString& path);
// Every file under the folder, hidden ones too (a leftover of the program's own is hidden),
// relative with '/', sorted by folder then name.
QStringList filesUnder(const QString& folder);
bool writeBytes(const QString& path, const QByteArray& bytes);
// Whether the bytes are the expected ones; if not, both are logged as C literals to read the difference.
bool sameBytes(const QByteArray& actual, const QByteArray& expected);

// Built with AddressSanitizer: freed memory waits in its quarantine, so the resident size of the
// process says nothing about what the code holds.
#if defined(__SANITIZE_ADDRESS__)
inline constexpr bool RunsUnderAddressSanitizer = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
inline constexpr bool RunsUnderAddressSanitizer = true;
#else
inline constexpr bool RunsUnderAddressSanitizer = false;
#endif
#else
inline constexpr bool RunsUnderAddressSanitizer = false;
#endif

// Built with ThreadSanitizer: its shadow memory grows the resident size by several times what
// the code touches.
#if defined(__SANITIZE_THREAD__)
inline constexpr bool RunsUnderThreadSanitizer = true;
#elif defined(__has_feature)
#if __has_feature(thread_sanitizer)
inline constexpr bool RunsUnderThreadSanitizer = true;
#else
inline constexpr bool RunsUnderThreadSanitizer = false;
#endif
#else
inline constexpr bool RunsUnderThreadSanitizer = false;
#endif

// The test database servers that scripts/test-servers.sh starts (./test.sh does) are named by
// their variables, "host;port;database;user;password". The parts, or empty when the variable is
// not set.
QStringList testServerConfig(const QString& variable);
// Set to 1, TARVELO_TEST_NO_SERVERS asks for a run without the servers: a test that needs one
// then skips. Otherwise it fails, so a run that cannot reach its servers does not pass as a whole.
bool testServersWaived();
QString noTestServerText(const QString& variable);

// Fails, or skips when the run asked to go without its servers.
#define NO_TEST_SERVER(variable)                                                                                       \
    do {                                                                                                               \
        const QString noServer_ = noTestServerText(variable);                                                          \
        if (testServersWaived())                                                                                       \
            QSKIP(qPrintable(noServer_));                                                                              \
        QFAIL(qPrintable(noServer_));                                                                                  \
    } while (false)
