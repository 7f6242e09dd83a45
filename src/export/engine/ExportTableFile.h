#pragma once

#include "run/OutputFile.h"

#include <QByteArray>
#include <QString>

#include <exception>
#include <functional>
#include <memory>

class TableRunBase;
struct ExportContext;

// The export log's indent before a message and its rule under the end of a table or of the run.
namespace ExportLogLines {
inline const QString Blanks = QStringLiteral("   ");
inline const QString Dashes = QStringLiteral("--------------------------------------");
} // namespace ExportLogLines

// One series of CSV part files, the way every table is written: rows go to a temporary file in
// the program folder ("TempFile.txt" or a sibling), and each full part is copied, overwriting, to
// <export folder><stem>_<n>.csv with n from 1. The header opens every part; lines end in CR LF;
// rows are 8-bit text the exporter built (TextCell, TextCellOpener). A part without a data row is
// never copied.
//
// Tables declare themselves to the driver (TableExport.h); its steps are the driver's alone.
class ExportTableFile {
public:
    enum class Cut {
        BeforeRow,     // a full part is copied before the next row's first line
        AfterRow,      // a part is copied right after its N-th line
        BetweenWindows // only between the steps of the walk (id windows, list items)
    };

    struct Table {
        QString stem;      // "TableBrands"
        QByteArray header; // column names joined by ";", without the line end
        QString tag;       // routine tag of the error lines ("ExportTableBrands")
        QString name;      // table name of the failure lines ("BRANDS")
        QString startText; // " START EXPORT TABLE DATA BRANDS ..."
        QString endText;   // " END EXPORT TABLE DATA BRANDS ..."
        QString tempFileName = QStringLiteral("TempFile.txt");
        Cut cut = Cut::BeforeRow;
        bool showsStem = true;         // a companion series leaves the table's progress text to its main series
        QString unknownName = {};      // table name of the "Unknown error" line; empty: the name in upper case
        bool datedFailures = false;    // row and unknown-error lines start with the date and time
        QString queryFailureText = {}; // the failed query's line after the tag; empty: built from the name
    };
    // The row's key column and value, named in the line of a failed row.
    struct Key {
        QString column;
        QString value;
        // Worked out only for a failed row's line, in place of value.
        std::function<QString()> later = {};
        QString text() const { return later ? later() : value; }
    };

    ExportTableFile(ExportContext& ctx, Table table);
    ~ExportTableFile(); // closes the temporary file; errors ignored
    ExportTableFile(const ExportTableFile&) = delete;
    ExportTableFile& operator=(const ExportTableFile&) = delete;

private:
    friend class ::TableRunBase;

    // Go: carry on. End: the table ends at once, nothing more is copied and no closing lines are
    // written.
    enum class Step { Go, End };
    enum class Written { Yes, Failed, End };

    void logStart();
    // False after logging why: the table is skipped.
    bool takeRowsPerPart(const QString& edit);
    bool takeExportFolder();
    bool open();
    bool open(int rowsPerPart, const QString& folder);
    void setHeader(const QByteArray& header) { m_table.header = header; }

    Step partTest();
    Step newPart();
    // Writes the row as one line. A failure asks about a full disk (No: stop flag set, End) or
    // logs the row's two lines (Failed). Counting is the driver's.
    Written write(const QByteArray& line, const Key& key);
    void countInPart() { ++m_rowsInPart; }
    void countHandled() { ++m_handled; }

    // Copies the part under way when it holds a row, else closes, and waits for the parts handed
    // over. False when a failed copy was answered No (stop flag set).
    bool finishParts();
    // The parts handed over in place, however the table ended: a failure among them is asked
    // about, or, in a run that is stopping, the parts after it are dropped unasked.
    void settleParts();
    // A failed copy was answered No: the error line is logged, the table's end is the driver's.
    bool stoppedByMove() const { return m_stoppedByMove; }
    void logEnd();

    // The failures' lines; a read a stop ended (StoppedRead) is no failure and logs nothing.
    void logRowFailure(const std::exception& e, const Key& key);
    void logQueryFailure(const std::exception& e);
    void logUnknownError(const std::exception& e);
    // The exception's line and "   [error:<tag>] " + text.
    void logError(const std::exception& e, const QString& text);

    const Table& table() const { return m_table; }
    int rowsPerPart() const { return m_rowsPerPart; }
    QString folder() const { return m_folder; }
    int rowsInPart() const { return m_rowsInPart; }
    // Parts named <stem>_<infix>_<n>.csv from now on (a series per brand); empty: <stem>_<n>.csv.
    void setPartInfix(const QString& infix) { m_infix = infix; }

    QString tempPath() const;
    QString partPath(int part) const;
    bool openTemp();
    WriteResult closeTemp();
    // The part closed and handed to the file operations to be put in place.
    WriteResult closeAndPlace();
    // False when a failed close or copy (this one's, or any part's of the run found since) was
    // answered No: the error logged, the stop flag set, the parts held back dropped.
    bool goOnAfterCopies(const WriteResult& closed);
    void processEvents();
    bool copyPart(); // false: the operator refused to go on after a failed copy
    void log(const QString& line);
    void logFailure(const QString& first, const QString& second, bool dated = false);

    ExportContext& m_ctx;
    Table m_table;
    std::unique_ptr<OutputFile> m_file;
    QByteArray m_pending; // header not yet written: it goes out with the part's first row
    QString m_folder;
    QString m_infix;
    int m_rowsPerPart = 0;
    int m_rowsInPart = 0;
    int m_part = 1;
    int m_handled = 0;
    bool m_stoppedByMove = false;
};
