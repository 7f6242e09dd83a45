#pragma once

#include <QByteArray>
#include <QString>
#include <QVariant>

#include <functional>
#include <memory>
#include <vector>

class CatalogueRow;
class OdbcConnection;

// A forward-only result of the catalogue read straight from the ODBC C API: one statement
// handle, columns bound once into column-wise buffers, rows fetched in arrays, texts in the
// connection's one encoding handed on as UTF-8, integers as integers, NULL from the indicators.
// A value longer than its buffer is completed with SQLGetData, never cut, and the buffer grows
// for the rows after it. The result is closed as soon as its last row was read, so the
// connection is free again. Not thread-safe; one reader per thread and connection at a time.
// Failures throw CatalogueError with the driver's diagnostic records and the SQL text.
class CatalogueReader {
public:
    // How a field is fetched: integers and floating-point numbers as numbers (their text made
    // on demand), texts in the connection's encoding, binary data as raw bytes.
    enum class Kind { Integer, Double, Text, Binary };

    explicit CatalogueReader(OdbcConnection& connection);
    ~CatalogueReader();
    CatalogueReader(const CatalogueReader&) = delete;
    CatalogueReader& operator=(const CatalogueReader&) = delete;

    OdbcConnection& connection() const;

    // Runs the text as it stands (no placeholders), closing a result still open.
    void exec(const QString& sql);
    // A statement with '?' marks, prepared once and executed again with new values.
    void prepare(const QString& sql);
    // Value of the mark at index (from 0): integers, doubles, texts, bytes; a null QVariant is NULL.
    void bindValue(int index, const QVariant& value);
    void execute();
    // The kinds of the prepared statement's columns as the driver gives them before it ran: a
    // driver that types computed columns after their values says otherwise once it ran.
    std::vector<Kind> preparedKinds();

    // Moves to the next row: false at the end of the result, which is then closed.
    bool next();
    void close();
    // A result is open and not yet read to its end.
    bool isOpen() const;

    int fieldCount() const;
    QByteArray fieldName(int index) const;
    Kind kind(int index) const;
    // The row next() moved to; valid until the next call of next(), close() or a new execution.
    const CatalogueRow& row() const;
    QString sql() const;

    // Rows per fetch of the open result (1 where long values must be completed row by row).
    int rowArraySize() const;

private:
    friend class ReaderRow;
    struct Impl;
    std::unique_ptr<Impl> d;
};

class CatalogueCursor;

// A streaming cursor on a reader of the connection; sqlFor rewrites each text first (the
// catalogue's dialect). The connection outlives the cursor, or is handed to it.
using SqlRewrite = std::function<QString(const QString&)>;
std::unique_ptr<CatalogueCursor> readerCursor(OdbcConnection& connection, SqlRewrite sqlFor);
std::unique_ptr<CatalogueCursor> readerCursor(std::unique_ptr<OdbcConnection> connection, SqlRewrite sqlFor);
