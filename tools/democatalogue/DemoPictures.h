#pragma once

#include <QByteArray>
#include <QtGlobal>

namespace DemoCatalogue {

// A small BMP (24 bits, bottom-up), its bytes the same on every machine.
QByteArray bmp(int w, int h, quint32 seed);
// The BMP in another picture format; throws when it cannot be encoded.
QByteArray encoded(const QByteArray& bmpBytes, const char* format);
// The smallest GIF there is: one transparent pixel.
extern const QByteArray TinyGif;

} // namespace DemoCatalogue
