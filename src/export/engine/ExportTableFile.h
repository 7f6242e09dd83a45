#pragma once

#include "export/engine/OutputFile.h"

#include <QByteArray>
#include <QString>

#include <exception>
#include <memory>

class TableRun;
struct ExportContext;

// One series of CSV part files, the way every exporter writes its tables: rows go to a temporary
// file in the program folder ("TempFile.txt" or a sibling), and each full part is copied,
// overwriting, to <export folder><stem>_<n>.csv with n from 1. The header opens every part; lines
// end in CR LF; rows are 8-bit text the exporter built (TextCell, TextCellOpener). A part without
// a data row is never copied.
//
// Tables are declared to the driver (TableExport.h), which alone handles failed and skipped rows.
// A plain table of its own calls begin(), row() per row until it is told to stop, then finish().
// The single steps stay public for the exporters whose order differs (cross references, the
// registration keys, the vehicle-type articles and terms of use, the cars-for-parts walk, the shop
// table of parts for cars), in this order:
//   logStart, takeRowsPerPart, takeExportFolder, open      (what begin() does)
//   per row: partTest (before or after the row, by the cut), write, countHandled when it counts,
//            stopTest, advance; newPart to cut a part early (a part per brand, setPartInfix)
//   finishParts, logEnd                                    (what finish() does)
// A companion series (criteria lines beside the main table) calls open(rows per part, folder) with
// the main table's values, then write, partTest and finishParts.
class ExportTableFile {
public:
    enum class Cut {
        BeforeRow,     // a full part is copied before the next row
        AfterRow,      // a part is copied right after its N-th row
        BetweenWindows // only where the exporter calls partTest() (before each id window)
    };
    // Go: carry on. Stop: the operator confirmed the stop question; finish the table as usual.
    // End: the table ends at once, nothing more is copied and no closing lines are written.
    enum class Step { Go, Stop, End };
    enum class Written { Yes, Failed, End };

    struct Table {
        QString stem;      // "TableBrands"
        QByteArray header; // column names joined by ";", without the line end
        QString tag;       // routine tag of the error lines ("ExportTableBrands")
        QString name;      // table name of the failure lines ("BRANDS")
        QString startText; // " START EXPORT TABLE DATA BRANDS ..."
        QString endText;   // " END EXPORT TABLE DATA BRANDS ..."
        QString tempFileName = QStringLiteral("TempFile.txt");
        Cut cut = Cut::BeforeRow;
        bool showsStem = true;         // a companion series leaves Label7 to its main series
        QString unknownName = {};      // table name of the "Unknown error" line; empty: the name in upper case
        bool datedFailures = false;    // row and unknown-error lines start with the date and time
        QString queryFailureText = {}; // the failed query's line after the tag; empty: built from the name
    };
    // The row's key column and value, named in the line of a failed row.
    struct Key {
        QString column;
        QString value;
    };

    ExportTableFile(ExportContext& ctx, Table table);
    ~ExportTableFile(); // closes the temporary file; errors ignored
    ExportTableFile(const ExportTableFile&) = delete;
    ExportTableFile& operator=(const ExportTableFile&) = delete;

    // Start lines, rows per part, folder, temporary file with header. False after logging why:
    // the caller skips the table.
    bool begin(const QString& rowsPerPartEdit);

    void logStart();
    bool takeRowsPerPart(const QString& edit);
    bool takeExportFolder();
    bool open();
    bool open(int rowsPerPart, const QString& folder);

    // The whole procedure for one data row: part test (by the cut), write, count, stop question,
    // progress.
    Step row(const QByteArray& line, const Key& key);
    // False: a row that failed to build or to be written counts neither toward its part nor in the
    // amount line (tables that count only rows written).
    void setFailedRowsCount(bool counts) { m_failedRowsCount = counts; }

    Step partTest();
    Step newPart();
    // Counts the row in the part and writes it as one line. A failure asks about a full disk
    // (No: stop flag set, End) or logs the row's two lines (Failed); the failed row stays counted
    // in the part only while failed rows count.
    Written write(const QByteArray& line, const Key& key);
    void countHandled() { ++m_handled; }
    Step stopTest();
    void advance();

    // Copies the part under way when it holds a row, closes, writes the closing lines. False when
    // a failed copy was answered No (stop flag set, no closing lines).
    bool finish();
    bool finishParts();
    void logEnd();

    // Failure lines of the exporter's own steps.
    void logRowFailure(const std::exception& e, const Key& key);
    void logQueryFailure(const std::exception& e);
    void logUnknownError(const std::exception& e);
    // The exception's line and "   [error:<tag>] " + text.
    void logError(const std::exception& e, const QString& text);

    int rowsPerPart() const { return m_rowsPerPart; }
    QString folder() const { return m_folder; }
    int rowsInPart() const { return m_rowsInPart; }
    // The part under way and the rows counted so far (the writer's benchmark reports them).
    int partNumber() const { return m_part; }
    int handled() const { return m_handled; }
    // Parts named <stem>_<infix>_<n>.csv from now on (a series per brand); empty: <stem>_<n>.csv.
    void setPartInfix(const QString& infix) { m_infix = infix; }

private:
    friend class ::TableRun; // the driver's rows that fail to build or write nothing

    // A row whose cells failed to build: logged with its key and, like a row whose writing failed,
    // counted toward the part (after the part test) and the amount line unless failed rows do not
    // count.
    Step failedRow(const std::exception& e, const Key& key);
    // A row that writes nothing and does not count; the stop question can still come.
    Step skippedRow();

    QString tempPath() const;
    QString partPath(int part) const;
    bool openTemp();
    WriteResult closeTemp();
    bool copyPart(); // false: the operator refused to go on after a failed copy
    void log(const QString& line);
    void logFailure(const QString& first, const QString& second, bool dated = false);

    ExportContext& m_ctx;
    Table m_table;
    std::unique_ptr<OutputFile> m_file;
    QByteArray m_pending; // header not yet written: it goes out with the part's first row
    QByteArray m_buffer;
    QString m_folder;
    QString m_infix;
    int m_rowsPerPart = 0;
    int m_rowsInPart = 0;
    int m_part = 1;
    int m_handled = 0;
    bool m_failedRowsCount = true;
};
