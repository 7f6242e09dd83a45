#pragma once

#include <QByteArray>

#include <algorithm>
#include <cstring>
#include <functional>

// Bytes in memory for a reader that pulls its input (XmlPullReader), handed out at most piece
// bytes a call, so that every token can fall across two calls.
inline std::function<qint64(char*, qint64)> pieceSource(const QByteArray& bytes, qint64 piece) {
    return [bytes, piece, at = qint64(0)](char* into, qint64 max) mutable {
        const qint64 n = std::min({max, piece, qint64(bytes.size()) - at});
        std::memcpy(into, bytes.constData() + at, size_t(n));
        at += n;
        return n;
    };
}
