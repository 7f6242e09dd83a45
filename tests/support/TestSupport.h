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
