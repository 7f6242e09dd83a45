#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

// Cells of the CSV tables built from the catalogue reader's bytes straight into a row buffer:
// the same bytes as TextCell and CleanCellText, without a QString per cell.

// opener + the UTF-8 text in the ANSI code page, cleaned + "\"".
void appendTextCell(QByteArray& row, QByteArrayView opener, QByteArrayView utf8);
// The UTF-8 text in the ANSI code page, cleaned (no opener, no closing quote).
void appendCleanText(QByteArray& row, QByteArrayView utf8);
// The decimal text of a number.
void appendNumber(QByteArray& row, qint64 value);
// The UTF-8 text in the ANSI code page as it is (an id, a kind): toAnsi of its text.
void appendAnsi(QByteArray& row, QByteArrayView utf8);
// opener + the UTF-8 text in the ANSI code page with apostrophes and double quotes as backquotes,
// on one line + "\"": OpenerCell(opener, QuoteCleanText(ansi)), "=" opener included.
void appendOpenerCell(QByteArray& row, QByteArrayView opener, QByteArrayView utf8);
// A field's bytes as the trimmed text of its decoding: blanks and control characters cut from both
// ends (a byte up to ' ' is always a whole character in UTF-8 and ends any sequence broken before
// it). Decoding drops a byte-order mark only at the very start: one the cut brings to the front
// stays a character, so it goes out as scratch with one more mark before it to be dropped.
QByteArrayView trimmedField(QByteArrayView utf8, QByteArray& scratch);

// The text of a field, decoded again only when its bytes change: the key text of rows that share
// an id (the lines of one article or vehicle type).
class FieldText {
public:
    const QString& of(QByteArrayView utf8);

private:
    QByteArray m_bytes;
    QString m_text;
    bool m_made = false;
};
