#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdint>
#include <cstdlib>

// Helpers shared by the fuzz targets: the input as bytes, a scratch folder for readers that take
// a path, and a way to turn a finding of an oracle into a crash libFuzzer reports.
namespace fuzz {

inline QByteArray bytes(const uint8_t* data, size_t size) {
    return QByteArray(reinterpret_cast<const char*>(data), qsizetype(size));
}

inline const QTemporaryDir& scratch() {
    static QTemporaryDir dir;
    return dir;
}

// A file of the scratch folder holding the bytes (rewritten on every run).
inline QString file(const QString& name, const QByteArray& bytes) {
    const QString path = scratch().filePath(name);
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(bytes) != bytes.size())
        std::abort();
    return path;
}

// A reader of the input in pieces: small numbers and slices, empty once used up.
class Input {
public:
    Input(const uint8_t* data, size_t size) : m_data(data), m_size(size) {}
    uint8_t byte() { return m_at < m_size ? m_data[m_at++] : 0; }
    bool flag() { return byte() & 1; }
    // Up to max bytes, ending early at a separator byte 0xFF (which is taken).
    QByteArray slice(size_t max) {
        QByteArray out;
        while (m_at < m_size && size_t(out.size()) < max) {
            const uint8_t b = m_data[m_at++];
            if (b == 0xFF)
                break;
            out.append(char(b));
        }
        return out;
    }
    QByteArray rest() {
        QByteArray out(reinterpret_cast<const char*>(m_data + m_at), qsizetype(m_size - m_at));
        m_at = m_size;
        return out;
    }
    bool empty() const { return m_at >= m_size; }

private:
    const uint8_t* m_data;
    size_t m_size;
    size_t m_at = 0;
};

// The piece as many times as the next two bytes say (low byte first), up to most bytes.
inline QByteArray repeated(const QByteArray& piece, Input& in, qsizetype most) {
    const int low = in.byte();
    const int count = low | in.byte() << 8;
    const qsizetype times = std::min<qsizetype>(count, most / std::max<qsizetype>(1, piece.size()));
    QByteArray out;
    out.reserve(piece.size() * times);
    for (qsizetype i = 0; i < times; ++i)
        out += piece;
    return out;
}

[[noreturn]] inline void finding(const char* what) {
    fprintf(stderr, "oracle finding: %s\n", what);
    std::abort();
}

} // namespace fuzz
