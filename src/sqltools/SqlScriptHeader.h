#pragma once

#include <QByteArray>
#include <QByteArrayView>

#include <optional>

// The first line of a script the program writes: the code page of its bytes and how its texts
// read, so that the import reads the script as it was written whatever the server's defaults.
//   -- TARVELO script: code page windows-1251, strings: standard
//   -- TARVELO script: code page UTF-8, strings: backslash escapes, double quotes: names
// "double quotes" is said only by a script that writes them outside its texts (names) or around
// its texts; one without them reads the same either way.
struct SqlScriptHeader {
    QByteArray codePage;        // "UTF-8", or the ANSI code page's name
    bool backslashEscapes = false;
    std::optional<bool> ansiQuotes; // true: "..." is a name; false: a text; unset: not said

    bool operator==(const SqlScriptHeader&) const = default;
};

// The line, without its line end.
QByteArray sqlScriptHeaderLine(const SqlScriptHeader& header);

// The header of a script from its first bytes (a byte-order mark before it is passed over; the
// line ends within 256 bytes); nothing when its first line is no such header, or names a code
// page not known here.
std::optional<SqlScriptHeader> readSqlScriptHeader(QByteArrayView start);
