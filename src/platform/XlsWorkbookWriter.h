#pragma once

#include <QByteArray>
#include <QHash>
#include <QString>
#include <QStringList>

// Writes an Excel 97-2003 workbook (BIFF8 in a compound file) of one worksheet. Cells are added in
// any order; texts go through the shared string table. The whole book is kept in memory, which a
// sheet of at most 65536 rows allows.
class XlsWorkbookWriter {
public:
    static constexpr int MaxRows = 65536;
    static constexpr int MaxColumns = 256;
    static constexpr int MaxTextLength = 32767;

    // The name is cut to the 31 characters a sheet name holds; characters a sheet name can't
    // hold become "_".
    explicit XlsWorkbookWriter(const QString& sheetName = QStringLiteral("Sheet1"));

    // False (and nothing added) for a cell outside the sheet or a text longer than a cell holds;
    // an empty text leaves the cell blank.
    bool setText(int row, int column, const QString& text);
    bool setNumber(int row, int column, double value);

    // The file is written whole or not at all (temporary file, then rename).
    bool save(const QString& path, QString* why = nullptr) const;

    // The workbook stream alone, for tests that look at its records.
    QByteArray workbookStream() const;

private:
    bool inSheet(int row, int column);

    QString m_sheetName;
    QByteArray m_cells;
    QStringList m_strings;
    QHash<QString, quint32> m_stringIndex;
    quint32 m_stringUses = 0;
    int m_lastRow = -1;
    int m_lastColumn = -1;
};

// The compound file (version 3, 512-byte sectors) holding one stream at the root.
QByteArray compoundFileWithStream(const QString& streamName, QByteArray stream);
