#pragma once

#include <QByteArray>
#include <QString>

// The line break of the catalogue's query texts and of the written files. A file brings it in with
// `using TextChars::CR;`: one definition, however many files share a unity batch.
namespace TextChars {
inline constexpr QChar CR = u'\r';
}

// Small helpers on 8-bit text (bytes of the ANSI code page). They keep no state and never fail.
// The QString forms encode to the ANSI code page, work on the bytes and decode again.

// Every occurrence of oldPattern, left to right, without regard to case (fixed windows-1251
// case map), replaced by newPattern; replaced text is not searched again.
QByteArray ReplaceAllText(const QByteArray& source, const QByteArray& oldPattern, const QByteArray& newPattern);
QString ReplaceAllText(const QString& source, const QString& oldPattern, const QString& newPattern);

// Text between the end of the first opening tag and the first closing tag of the whole text;
// empty when a tag is missing or the closing tag comes first. Case-sensitive.
QByteArray ExtractBetween(const QByteArray& source, const QByteArray& openTag, const QByteArray& closeTag);
QString ExtractBetween(const QString& source, const QString& openTag, const QString& closeTag);

// Two upper-case hexadecimal digits per byte.
QByteArray TextToHex(const QByteArray& text);
QString TextToHex(const QString& text);

// Standard Base64 with '=' padding, no line breaks.
QByteArray EncodeBase64(const QByteArray& text);
QByteArray EncodeBase64Group(const QByteArray& group); // 1 to 3 bytes -> 4 characters
QString EncodeBase64(const QString& text);

// Reduced to 0-9 and A-Z, upper case.
QByteArray NormalizePartNumber(const QByteArray& text);
QString NormalizePartNumber(const QString& text);
