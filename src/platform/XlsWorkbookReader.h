#pragma once

#include <QByteArray>
#include <QHash>
#include <QString>
#include <QStringList>

#include <functional>
#include <stdexcept>
#include <vector>

// A workbook that cannot be read: the message says why, without the file name.
class XlsReadError : public std::runtime_error {
public:
    explicit XlsReadError(const QString& message) : std::runtime_error(message.toStdString()), m_message(message) {}
    QString message() const { return m_message; }

private:
    QString m_message;
};

// Reads the first worksheet of an Excel 97-2003 workbook (BIFF8 in a compound file) from its bytes.
// Every offset and length in the file is checked against what is there: a damaged or crafted file
// gives XlsReadError, never a read outside the bytes. Formula cells give the result the workbook
// saved with them.
class XlsWorkbookReader {
public:
    struct Cell {
        enum class Kind : unsigned char { Number, Text, Boolean, Error };
        Kind kind = Kind::Number;
        int row = 0;    // 0-based
        int column = 0; // 0-based
        quint16 xf = 0; // cell format: numberFormat() tells whether a number shows as a date
        double number = 0;
        QString text; // Text; Error: the error code ("#N/A")
    };

    // Parses the container and the workbook's global part; the cells are read by forEachCell().
    explicit XlsWorkbookReader(const QByteArray& file);

    bool base1904() const { return m_base1904; }
    QString sheetName() const { return m_sheetName; }

    struct NumberFormat {
        int id = 0;   // the format's number: below 164 a built-in one unless the workbook defines it
        QString code; // empty for a built-in format the workbook does not define
    };
    NumberFormat numberFormat(quint16 xf) const;

    // Each cell of the first worksheet that holds a value, in file order (blank cells are left out).
    void forEachCell(const std::function<void(const Cell&)>& f) const;

    // The largest file read: a worksheet holds at most 65536 rows, so a real book stays far below.
    static constexpr qsizetype MaxFileSize = qsizetype(512) << 20;

private:
    QByteArray m_stream;
    bool m_base1904 = false;
    QString m_sheetName;
    quint32 m_sheetOffset = 0;
    QStringList m_strings;
    std::vector<quint16> m_xfFormats;
    QHash<int, QString> m_formats;
};
