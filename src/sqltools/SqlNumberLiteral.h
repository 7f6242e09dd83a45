#pragma once

#include <QStringView>
#include <QtGlobal>

// A bare number as a statement writes it, [+-] digits [. digits] [e [+-] digits] with a digit
// before the e, between blanks and tabs: what its parts are, for the targets whose reading of
// such a literal depends on them (how many digits, where the point is, how large the exponent).
struct SqlNumberLiteral {
    bool negative = false;
    bool point = false;    // holds a decimal point
    bool exponent = false; // holds an exponent
    int scale = 0;         // digits after the point
    // The digits, the point left out, as a whole number: mantissaFits when it is at most the
    // largest signed 64-bit integer.
    bool mantissaFits = false;
    quint64 mantissa = 0;
    int significantDigits = 0; // of the mantissa, its leading zeros left out (0 for zero)
    // The exponent less the scale: the value is the mantissa times ten to this power. Held within
    // +-1,000,000 (a longer exponent is as far out of every target's range).
    qint64 power = 0;
};

// False when the text is no such number.
bool parseSqlNumberLiteral(QStringView text, SqlNumberLiteral* out);

// A bare number that every target reads as a number: its digits, the point left out, fit a
// signed 64-bit integer (Firebird reads no longer literal, SQLite makes a longer whole number
// real), and one with an exponent stays well inside a double's range (MariaDB refuses 1e999,
// Firebird any exponent beyond 308, even of zero).
bool isPortableSqlNumber(QStringView text);
