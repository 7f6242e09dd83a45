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
    // The digits, the point left out, as a whole number, 0 unless it fits a signed 64-bit integer
    // with the literal's sign (fitsWithSign: 2^63 at most behind a minus): mantissaFits when it is
    // at most the largest one.
    bool mantissaFits = false;
    bool fitsWithSign = false;
    quint64 mantissa = 0;
    int significantDigits = 0; // of the mantissa, its leading zeros left out (0 for zero)
    // The exponent less the scale: the value is the mantissa times ten to this power. Held within
    // +-1,000,000 (a longer exponent is as far out of every target's range).
    qint64 power = 0;
};

// False when the text is no such number.
bool parseSqlNumberLiteral(QStringView text, SqlNumberLiteral* out);

// A bare number that every target (SQLite, PostgreSQL, MariaDB, Firebird) reads as the number it
// writes: its digits, the point left out, fit a signed 64-bit integer with its sign (Firebird
// reads no longer literal, SQLite makes a longer whole number real); without an exponent, at most
// 72 digits follow the point (MariaDB cuts the rest); with one, its power of ten stays within 308
// either way and its value within the largest double (MariaDB and Firebird refuse it beyond,
// Firebird even 0e309 or 1.0e-308), in 255 characters at most (Firebird misreads a longer one).
bool isPortableSqlNumber(QStringView text);
