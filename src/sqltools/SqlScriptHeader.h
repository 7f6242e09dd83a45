#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

#include <optional>

// The first line of a script the program writes: the version of the line's form, the code page
// of the script's bytes and how its texts read, so that the import reads the script as it was
// written whatever the server's defaults.
//   -- TARVELO script: version 1, code page windows-1251, strings: standard
//   -- TARVELO script: version 1, code page UTF-8, strings: backslash escapes, double quotes: names
// "double quotes" is said only by a script that writes them outside its texts (names) or around
// its texts; one without them reads the same either way. Earlier versions wrote no version: such
// a line reads as version 1.
struct SqlScriptHeader {
    QByteArray codePage;        // "UTF-8", or the ANSI code page's name
    bool backslashEscapes = false;
    std::optional<bool> ansiQuotes; // true: "..." is a name; false: a text; unset: not said

    bool operator==(const SqlScriptHeader&) const = default;
};

// The line, without its line end.
QByteArray sqlScriptHeaderLine(const SqlScriptHeader& header);

// The header of a script from its first bytes (a byte-order mark before it is passed over);
// nothing when its first line does not begin with the program's mark ("-- TARVELO script:"). A
// marked line this version cannot read (a later version's, a field or code page not known here,
// no line end within 256 bytes) gives nothing and says why in unreadable, which is empty
// otherwise: such a script must not be read at the server's defaults.
std::optional<SqlScriptHeader> readSqlScriptHeader(QByteArrayView start, QString* unreadable);
