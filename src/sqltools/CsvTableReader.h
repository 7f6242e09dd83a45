#pragma once

#include <QByteArray>
#include <QList>

class QIODevice;

// One cell of a table file: its bytes (8-bit, as in the file) and whether it was written as text
// (in double quotes, or in the spreadsheet-safe ="..." form).
struct CsvCell {
    QByteArray text;
    bool quoted = false;
};
using CsvRecord = QList<CsvCell>;

// Streaming reader of the table-file form: ";" between cells, CR LF or LF between records, text
// cells in double quotes with "" for a quote and line breaks allowed inside, ="..." read as text,
// other cells bare. Only one record is held at a time. Lines with nothing on them are skipped.
class CsvTableReader {
public:
    explicit CsvTableReader(QIODevice& device) : m_device(device) {}

    // False at the end of the input or after a read error (see error()).
    bool next(CsvRecord& record);
    // Bytes consumed so far, for progress.
    qint64 position() const { return m_consumed; }
    bool failed() const { return m_failed; }
    QString error() const { return m_error; }

private:
    bool fill();
    int peek();
    int get();

    QIODevice& m_device;
    QByteArray m_buffer;
    qsizetype m_pos = 0;
    qint64 m_consumed = 0;
    bool m_eof = false;
    bool m_failed = false;
    QString m_error;
};
