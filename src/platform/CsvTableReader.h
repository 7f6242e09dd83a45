#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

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
// A UTF-8 byte-order mark at the start is skipped and reported by utf8(); the cells then hold
// UTF-8. Input that ends inside quotes is an error naming the line where they were opened.
class CsvTableReader {
public:
    explicit CsvTableReader(QIODevice& device) : m_device(device) {}

    // False at the end of the input or after an error (see failed()).
    bool next(CsvRecord& record);
    // Bytes consumed so far, for progress.
    qint64 position() const { return m_consumed; }
    // The line (from 1) where the last record returned by next() started.
    qint64 recordLine() const { return m_recordLine; }
    bool utf8() const { return m_utf8; }
    bool failed() const { return m_failed; }
    QString error() const { return m_error; }

private:
    bool fill();
    int peek();
    int get();
    void consume(qsizetype n);
    void fail(const QString& why);

    QIODevice& m_device;
    QByteArray m_buffer;
    qsizetype m_pos = 0;
    qint64 m_consumed = 0;
    qint64 m_line = 1;
    qint64 m_recordLine = 0;
    bool m_lastCr = false;
    bool m_started = false;
    bool m_utf8 = false;
    bool m_eof = false;
    bool m_failed = false;
    QString m_error;
};
