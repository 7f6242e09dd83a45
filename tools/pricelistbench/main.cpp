// pricelistbench [rows ...] [--folder DIR] [--runs N]: rows default 150000 and 1000000. Writes a
// generated price list of that many data rows and 26 columns as an .xlsx workbook (shared strings
// for brands, part numbers, names and the like, numbers, dates, some empty cells; about 10 MB at
// 150,000 rows), then reads it in a process of its own the way the shop readers do (open, the
// column names, every data row through ReadPriceListRow) and the way a reader of every cell does
// (every cell's text), and has LibreOffice convert the same workbook to CSV (soffice --headless
// --convert-to csv, with a profile of its own made before the timing). Prints each one's wall
// time and peak resident memory (the process's high-water mark, LibreOffice's with the processes
// it starts); with --runs N, medians of N alternated runs. Workbooks already in --folder are read
// again, not rewritten. Pin it to compare machines: taskset -c 0,1 pricelistbench.
#include "applicability/PriceListColumns.h"
#include "platform/PriceListWorkbook.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <zip.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// The index is the column: entry 0 is A, entry 25 is Z. SheetWriter::row() writes its cells by
// letter in this same order, so moving a name here means moving its cell there.
const char* const Columns[26] = {"BRAND",          "NUMBER_PART", "QUANTITY",   "PRICE",     "LOCATION",  "QVR_ART_ID",
                                 "RELATED_ART_ID", "NAME",        "EAN",        "WEIGHT",    "SUPPLIER",  "CURRENCY",
                                 "DELIVERED",      "MIN_ORDER",   "PACK",       "VAT",       "OLD_PRICE", "DISCOUNT",
                                 "CATEGORY",       "COUNTRY",     "OEM_NUMBER", "LENGTH_MM", "WIDTH_MM",  "HEIGHT_MM",
                                 "COMMENT",        "UPDATED"};

// Word lists of the shared strings, and where each list starts in the table.
struct Strings {
    // The order of the lists is their order in the shared string table, and each value indexes
    // Sizes and start. Lists is the count, not a list.
    enum List { Header, Brand, Location, Name, Supplier, Currency, Category, Country, Oem, Comment, Number, Lists };
    // The 0 for Number is a placeholder: that list has one string for each data row. The other
    // sizes are repeated as the moduli in SheetWriter::row(); a larger modulus there would point
    // into the next list.
    static constexpr int Sizes[Lists] = {26, 300, 12, 2000, 40, 3, 150, 30, 50000, 20, 0};
    // Running totals of the sizes: Brand starts at 26, Location at 26 + 300 = 326, Name at 338.
    // The extra last entry is the size of the whole table, 52581 plus the number of rows.
    int start[Lists + 1] = {};
    explicit Strings(qint64 rows) {
        for (int l = 0; l < Lists; ++l)
            start[l + 1] = start[l] + (l == Number ? int(rows) : Sizes[l]);
    }
    // Makes a string from its list and position alone, so nothing is stored. The result goes into
    // the XML as it is, so special characters must already be escaped here, as in the supplier's
    // ampersand.
    static QByteArray text(List l, qint64 i) {
        static const char* const Brands[] = {"BOSCH", "MANN-FILTER", "TRW", "FEBI BILSTEIN", "SACHS", "VALEO", "NGK"};
        switch (l) {
        case Header:
            return Columns[i];
        case Brand:
            // Seven names repeat, and from 7 on the index is appended to keep the strings
            // distinct: 0 gives "BOSCH", 7 gives "BOSCH 7".
            return QByteArray(Brands[i % 7]) + (i < 7 ? "" : " " + QByteArray::number(i));
        case Location:
            return "Warehouse " + QByteArray::number(i + 1);
        case Name:
            return "Brake pad set, front axle, type " + QByteArray::number(i * 7 + 11);
        case Supplier:
            return "Supplier &amp; Sons " + QByteArray::number(i);
        case Currency:
            return i == 0 ? "EUR" : i == 1 ? "RUB" : "USD";
        case Category:
            return "Category " + QByteArray::number(i) + " / brakes";
        case Country:
            return "Country " + QByteArray::number(i);
        case Oem:
            return "OE " + QByteArray::number(1000000 + i * 37);
        case Comment:
            return "Delivery in " + QByteArray::number(i + 2) + " days";
        case Number:
            return "0 986 " + QByteArray::number(400000 + i);
        case Lists:
            break;
        }
        return {};
    }
};

// A row's cells as Excel writes them: shared strings, numbers, dates in style 1.
class SheetWriter {
public:
    // The strings are kept by reference, so they must outlive the writer.
    SheetWriter(qint64 rows, const Strings& s) : m_rows(rows), m_s(s) {}

    // The next piece of the sheet; empty at its end.
    const QByteArray& next() {
        // m_row drives the pieces: 0 is the opening markup, 1 the column names, 2 to rows + 1 the
        // data, rows + 2 the closing markup, and beyond that nothing is left. For 10 data rows,
        // sheet rows 1 to 11 are written, 12 closes the sheet, and the call after that returns an
        // empty piece.
        m_out.clear();
        if (m_row == 0) {
            m_out = "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\r\n<worksheet "
                    "xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\" "
                    "xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\"><dimension "
                    "ref=\"A1:Z" +
                    QByteArray::number(m_rows + 1) + "\"/><sheetData>";
            m_row = 1;
        }
        // The size is checked between rows, so a piece may pass 1 MiB by part of a row but never
        // splits one.
        while (m_out.size() < (1 << 20) && m_row <= m_rows + 1)
            row(m_row++);
        // The closing tags join the piece that holds the last row. The increment keeps them from
        // being written twice and makes the next call come back empty.
        if (m_row == m_rows + 2) {
            m_out += "</sheetData></worksheet>";
            ++m_row;
        }
        return m_out;
    }

private:
    // A linear congruential generator; the unsigned arithmetic wraps by design. The low 8 bits are
    // dropped because they repeat with short periods. With the fixed seed, the same row count
    // gives the same sheet, and adding or moving a call changes every value drawn after it.
    quint32 random() {
        m_seed = m_seed * 1664525u + 1013904223u;
        return m_seed >> 8;
    }
    // The attributes are either empty or begin with a space, since they follow the closing quote
    // of the cell reference directly. The value is written unescaped.
    void cell(char column, const QByteArray& n, const char* attributes, const QByteArray& value) {
        m_out += "<c r=\"";
        m_out += column;
        m_out += n;
        m_out += '"';
        m_out += attributes;
        m_out += "><v>";
        m_out += value;
        m_out += "</v></c>";
    }
    // t="s" tells a reader that the value is an index into the shared string table: the first
    // Location is written as 326.
    void shared(char column, const QByteArray& n, Strings::List l, qint64 i) {
        cell(column, n, " t=\"s\"", QByteArray::number(m_s.start[l] + i));
    }
    void number(char column, const QByteArray& n, const QByteArray& v) { cell(column, n, "", v); }
    // r is the sheet's own row number, counted from 1, with the column names in row 1.
    void row(qint64 r) {
        const QByteArray n = QByteArray::number(r);
        m_out += "<row r=\"" + n + "\" spans=\"1:26\">";
        if (r == 1) {
            for (int c = 0; c < 26; ++c)
                shared(char('A' + c), n, Strings::Header, c);
            m_out += "</row>";
            return;
        }
        // The data index counts from 0: sheet row 2 is i = 0, and the last row is i = rows - 1,
        // the last string of the Number list.
        const qint64 i = r - 2;
        const auto money = [&](quint32 cents) { return QByteArray::number(cents / 100.0, 'f', 2); };
        shared('A', n, Strings::Brand, random() % 300);
        shared('B', n, Strings::Number, i);
        number('C', n, QByteArray::number(random() % 100));
        // In cents: from 100 to 100 + 4999 * 37 = 185063, so 1.00 to 1850.63.
        const quint32 price = 100 + random() % 5000 * 37;
        number('D', n, money(price));
        shared('E', n, Strings::Location, random() % 12);
        number('F', n, QByteArray::number(1000 + i * 3));
        // Two rows in three have no G cell at all, which is how a sheet leaves a cell empty; the
        // references in r= keep the later cells in their columns.
        if (i % 3 == 0)
            number('G', n, QByteArray::number(5000000 + i));
        // Three neighbouring rows share a name: i = 0, 1 and 2 take name 0, i = 3 takes name 1,
        // and the list starts again at i = 6000.
        shared('H', n, Strings::Name, i / 3 % 2000);
        // The LL suffix matters: the value does not fit in 32 bits.
        number('I', n, QByteArray::number(4006633000000LL + i * 7));
        number('J', n, QByteArray::number((random() % 500) / 100.0, 'f', 2));
        shared('K', n, Strings::Supplier, random() % 40);
        shared('L', n, Strings::Currency, random() % 3);
        // s="1" picks the second cell format of styles.xml, a date format; without it the day
        // number would read as a plain number.
        cell('M', n, " s=\"1\"", QByteArray::number(44000 + random() % 365));
        number('N', n, QByteArray::number(1 + random() % 10));
        number('O', n, QByteArray::number(1 + random() % 4));
        number('P', n, "20");
        // The division drops the cents before the multiplication: a price of 12345 gives 123 * 115
        // = 14145, written as 141.45.
        number('Q', n, money(price / 100 * 115));
        number('R', n, QByteArray::number(random() % 6 * 5));
        shared('S', n, Strings::Category, random() % 150);
        shared('T', n, Strings::Country, random() % 30);
        // 7 and 50000 have no common factor, so 50000 rows in succession use every OEM string once
        // before they repeat.
        shared('U', n, Strings::Oem, i * 7 % 50000);
        number('V', n, QByteArray::number(random() % 60 * 10));
        number('W', n, QByteArray::number(random() % 30 * 10));
        number('X', n, QByteArray::number(random() % 20 * 10));
        // About three rows in ten get a comment. The second draw happens only in those rows, so
        // the numbers after it depend on the outcome of the first.
        if (random() % 10 < 3)
            shared('Y', n, Strings::Comment, random() % 20);
        cell('Z', n, " s=\"1\"", QByteArray::number(45000 + random() % 30));
        m_out += "</row>";
    }

    qint64 m_rows;
    const Strings& m_s;
    qint64 m_row = 0;
    quint32 m_seed = 12345;
    QByteArray m_out;
    // How much of m_out sheetSource has already handed to libzip; it moves only there, hence the
    // friend declaration.
    qint64 m_at = 0;
    friend zip_int64_t sheetSource(void*, void*, zip_uint64_t, zip_source_cmd_t);
};

// libzip reads the sheet as it compresses it: the sheet is never whole in memory.
zip_int64_t sheetSource(void* state, void* data, zip_uint64_t length, zip_source_cmd_t cmd) {
    auto* w = static_cast<SheetWriter*>(state);
    switch (cmd) {
    // Opening does not rewind: the writer only goes forward, so one writer serves one pass over
    // the sheet.
    case ZIP_SOURCE_OPEN:
    case ZIP_SOURCE_CLOSE:
        return 0;
    case ZIP_SOURCE_READ: {
        // Both are 0 at the first read and equal again once a piece is used up; either way the
        // next piece is made. At the end that piece is empty, n becomes 0, and libzip takes this
        // as the end of the data.
        if (w->m_at == w->m_out.size()) {
            w->next();
            w->m_at = 0;
        }
        // libzip may ask for less than a piece holds, so m_at remembers where the next read goes
        // on; a read never spans two pieces.
        const qint64 n = std::min<qint64>(qint64(length), w->m_out.size() - w->m_at);
        std::memcpy(data, w->m_out.constData() + w->m_at, size_t(n));
        w->m_at += n;
        return n;
    }
    // After zip_stat_init no field is marked valid, so the size stays unknown to libzip until the
    // sheet has been read through.
    case ZIP_SOURCE_STAT: {
        auto* st = static_cast<zip_stat_t*>(data);
        zip_stat_init(st);
        return sizeof(zip_stat_t);
    }
    case ZIP_SOURCE_ERROR:
        return zip_error_to_data(nullptr, data, length);
    // Nothing to free: the writer is a local variable of writeWorkbook().
    case ZIP_SOURCE_FREE:
        return 0;
    // The list ends at -1. Seeking is not offered, so libzip has to read the sheet from front to
    // back.
    case ZIP_SOURCE_SUPPORTS:
        return zip_source_make_command_bitmap(ZIP_SOURCE_OPEN, ZIP_SOURCE_READ, ZIP_SOURCE_CLOSE, ZIP_SOURCE_STAT,
                                              ZIP_SOURCE_ERROR, ZIP_SOURCE_FREE, -1);
    default:
        return -1;
    }
}

// libzip reads the bytes only in zip_close(), when the caller's temporary arrays are gone, so it
// gets a copy. The final 1 hands that copy over to libzip, which releases it with free(); it must
// therefore come from malloc().
bool addBuffer(zip_t* z, const char* name, const QByteArray& bytes) {
    void* copy = std::malloc(size_t(bytes.size()));
    std::memcpy(copy, bytes.constData(), size_t(bytes.size()));
    zip_source_t* s = zip_source_buffer(z, copy, zip_uint64_t(bytes.size()), 1);
    return s && zip_file_add(z, name, s, ZIP_FL_OVERWRITE) >= 0;
}

// The string table is built whole in memory, while the sheet is made piece by piece as the archive
// is closed. Returns false when the archive cannot be opened, filled or closed.
bool writeWorkbook(const QString& path, qint64 rows) {
    const Strings strings(rows);
    QByteArray sst = "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\r\n<sst "
                     "xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\" uniqueCount=\"" +
                     QByteArray::number(strings.start[Strings::Lists]) + "\">";
    // The entries must follow the order of the lists and of the positions within each, because the
    // cells refer to them by start[l] + i alone.
    for (int l = 0; l < Strings::Lists; ++l)
        for (qint64 i = 0; i < strings.start[l + 1] - strings.start[l]; ++i)
            sst += "<si><t>" + Strings::text(Strings::List(l), i) + "</t></si>";
    sst += "</sst>";
    const QByteArray main = "http://schemas.openxmlformats.org/spreadsheetml/2006/main";
    const QByteArray rel = "http://schemas.openxmlformats.org/officeDocument/2006/relationships";
    const QByteArray ct = "application/vnd.openxmlformats-officedocument.spreadsheetml.";
    int error = 0;
    zip_t* z = zip_open(QFile::encodeName(path).constData(), ZIP_CREATE | ZIP_TRUNCATE, &error);
    if (!z)
        return false;
    // Must live until zip_close() below, which is when libzip calls sheetSource with it.
    SheetWriter writer(rows, strings);
    zip_source_t* sheet = zip_source_function(z, sheetSource, &writer);
    // The chain stops at the first entry that cannot be added. The paths given here appear again
    // in the content types and in the relationships, so renaming an entry means changing it in
    // those too. The second xf in cellXfs is the date format the cells name as s="1".
    const bool ok =
        addBuffer(z, "[Content_Types].xml",
                  "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\r\n<Types "
                  "xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\"><Default Extension=\"rels\" "
                  "ContentType=\"application/vnd.openxmlformats-package.relationships+xml\"/><Default "
                  "Extension=\"xml\" ContentType=\"application/xml\"/><Override PartName=\"/xl/workbook.xml\" "
                  "ContentType=\"" +
                      ct +
                      "sheet.main+xml\"/><Override PartName=\"/xl/worksheets/sheet1.xml\" "
                      "ContentType=\"" +
                      ct + "worksheet+xml\"/><Override PartName=\"/xl/styles.xml\" ContentType=\"" + ct +
                      "styles+xml\"/><Override PartName=\"/xl/sharedStrings.xml\" ContentType=\"" + ct +
                      "sharedStrings+xml\"/></Types>") &&
        addBuffer(z, "_rels/.rels",
                  "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\r\n<Relationships "
                  "xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\"><Relationship Id=\"rId1\" "
                  "Type=\"" +
                      rel + "/officeDocument\" Target=\"xl/workbook.xml\"/></Relationships>") &&
        addBuffer(z, "xl/workbook.xml",
                  "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\r\n<workbook xmlns=\"" + main +
                      "\" xmlns:r=\"" + rel +
                      "\"><sheets><sheet name=\"Prices\" sheetId=\"1\" r:id=\"rId1\"/></sheets></workbook>") &&
        addBuffer(z, "xl/_rels/workbook.xml.rels",
                  "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\r\n<Relationships "
                  "xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\"><Relationship Id=\"rId1\" "
                  "Type=\"" +
                      rel + "/worksheet\" Target=\"worksheets/sheet1.xml\"/><Relationship Id=\"rId2\" Type=\"" + rel +
                      "/styles\" Target=\"styles.xml\"/><Relationship Id=\"rId3\" Type=\"" + rel +
                      "/sharedStrings\" Target=\"sharedStrings.xml\"/></Relationships>") &&
        addBuffer(z, "xl/styles.xml",
                  "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\r\n<styleSheet xmlns=\"" + main +
                      "\"><fonts count=\"1\"><font><sz val=\"11\"/><name val=\"Calibri\"/></font></fonts><fills "
                      "count=\"2\"><fill><patternFill patternType=\"none\"/></fill><fill><patternFill "
                      "patternType=\"gray125\"/></fill></fills><borders count=\"1\"><border><left/><right/><top/>"
                      "<bottom/><diagonal/></border></borders><cellStyleXfs count=\"1\"><xf numFmtId=\"0\" "
                      "fontId=\"0\" fillId=\"0\" borderId=\"0\"/></cellStyleXfs><cellXfs count=\"2\"><xf "
                      "numFmtId=\"0\" fontId=\"0\" fillId=\"0\" borderId=\"0\" xfId=\"0\"/><xf numFmtId=\"14\" "
                      "fontId=\"0\" fillId=\"0\" borderId=\"0\" xfId=\"0\" applyNumberFormat=\"1\"/></cellXfs>"
                      "<cellStyles count=\"1\"><cellStyle name=\"Normal\" xfId=\"0\" builtinId=\"0\"/></cellStyles>"
                      "</styleSheet>") &&
        addBuffer(z, "xl/sharedStrings.xml", sst) && sheet &&
        zip_file_add(z, "xl/worksheets/sheet1.xml", sheet, ZIP_FL_OVERWRITE) >= 0;
    if (!ok) {
        // Drops the archive and all that was added, without writing it to the path.
        zip_discard(z);
        return false;
    }
    // The compression and the writing happen here, so a full disk or a failing source shows up
    // only in this result.
    return zip_close(z) == 0;
}

// ---- the readers, each run in a process of its own ------------------------------------------------

int readShop(const QString& path) {
    // Totals over fields of every row handed over; equal totals show that two runs read the same
    // data.
    qint64 rows = 0, ids = 0, quantities = 0, letters = 0;
    double prices = 0;
    PriceListReading reading{[] { return PriceListColumnNames{}; }, [](const QString&) {},
                             [&](int, const PriceListRow& r, const QString&) {
                                 ++rows;
                                 ids += r.ArtId + r.RelatedArtId;
                                 quantities += r.Quantity;
                                 prices += r.Price;
                                 letters += r.Brand.size() + r.NumberPart.size() + r.Location.size();
                                 return true;
                             }};
    ReadShopPriceLists({path}, reading);
    // The line carries its own newline, since the parent prints it as the tail of its report line.
    std::printf("%lld rows, ids %lld, quantities %lld, prices %.2f, letters %lld\n", static_cast<long long>(rows),
                static_cast<long long>(ids), static_cast<long long>(quantities), prices,
                static_cast<long long>(letters));
    return 0;
}

// Asks for all rows in a single read, so the range covers the whole sheet at once, unlike the
// row-by-row callback of readShop().
int readCells(const QString& path) {
    ReadWorkbookRange book;
    book.open(path);
    const WorkbookRange v = book.read(book.rowCount());
    qint64 cells = 0, letters = 0;
    size_t sum = 0; // of every cell's kind and text, in order
    // Rows and columns count from 1, so both loops include the upper bound.
    for (int r = 1; r <= v.rows(); ++r)
        for (int c = 1; c <= v.columns(); ++c) {
            const WorkbookValue& value = v.value(r, c);
            // The comparison adds 1 for a cell that is not empty and 0 otherwise.
            cells += value.kind != WorkbookValue::Kind::Empty;
            letters += value.text.size();
            // Multiplying before adding makes the sum depend on the order, so two swapped cells
            // with different contents change it. The overflow of size_t simply wraps.
            sum = sum * 1000003 + qHash(value.text) + size_t(value.kind);
        }
    std::printf("%d rows, %lld cells, %lld letters, sum %zx\n", v.rows(), static_cast<long long>(cells),
                static_cast<long long>(letters), sum);
    return 0;
}

// Negative seconds mark a run that failed or never took place. The output is what the child wrote
// to standard output; its error output goes where the parent's goes.
struct Run {
    double seconds = -1;
    long peakKiB = 0;
    QByteArray output;
};

// A child's wall time, its peak (and that of the processes it waited for), and what it printed.
Run spawn(const QStringList& arguments) {
    int pipeFds[2];
    if (pipe(pipeFds) != 0)
        return {};
    // Started before the fork, so the time includes the start of the program.
    QElapsedTimer t;
    t.start();
    const pid_t pid = fork();
    if (pid == 0) {
        dup2(pipeFds[1], STDOUT_FILENO);
        close(pipeFds[0]);
        close(pipeFds[1]);
        // Owns the bytes that argv points to, so it has to stay alive until execvp().
        QList<QByteArray> args;
        for (const QString& a : arguments)
            args << QFile::encodeName(a);
        std::vector<char*> argv;
        for (QByteArray& a : args)
            argv.push_back(a.data());
        argv.push_back(nullptr);
        // Searches PATH, which is how soffice is found, and returns only on failure. _exit() then
        // leaves without flushing the output buffers copied from the parent, which would print
        // their text twice; 127 reaches the parent as a failed run.
        execvp(argv[0], argv.data());
        _exit(127);
    }
    // As long as the parent holds the write end itself, the read loop below never sees the end of
    // the output.
    close(pipeFds[1]);
    Run run;
    char buffer[4096];
    ssize_t n;
    // The output is drained before the wait: a child that filled the pipe would block, and the
    // parent would wait for it forever.
    while ((n = ::read(pipeFds[0], buffer, sizeof buffer)) > 0)
        run.output.append(buffer, qsizetype(n));
    close(pipeFds[0]);
    int status = 0;
    rusage usage{};
    // wait4() gives the usage of this child with its own waited-for children, whereas
    // getrusage(RUSAGE_CHILDREN) would mix in the earlier runs. The peak is that of the largest
    // single process, not a sum.
    wait4(pid, &status, 0, &usage);
    run.seconds = t.nsecsElapsed() / 1e9;
    run.peakKiB = usage.ru_maxrss;
    // A child ended by a signal or with a non-zero code loses its time, but its peak and output
    // are kept.
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
        run.seconds = -1;
    return run;
}

// Takes a copy, so sorting leaves the caller's order alone. For an even count it gives the upper
// of the two middle values: 1, 2, 3, 4 gives 3.
double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.empty() ? -1 : v[v.size() / 2];
}

} // namespace

int main(int argc, char** argv) {
    // The modes in which spawn() starts this same program. They are handled before everything
    // else, so the child's time and peak cover the reading and not the making of a workbook.
    if (argc == 3 && (std::strcmp(argv[1], "--shop") == 0 || std::strcmp(argv[1], "--cells") == 0)) {
        QCoreApplication app(argc, argv);
        try {
            return std::strcmp(argv[1], "--shop") == 0 ? readShop(QString::fromLocal8Bit(argv[2]))
                                                       : readCells(QString::fromLocal8Bit(argv[2]));
        } catch (const WorkbookError& e) {
            std::fprintf(stderr, "%s\n", qPrintable(e.message()));
            return 1;
        }
    }
    QCoreApplication app(argc, argv);
    QList<qint64> counts;
    QString folder;
    int runs = 1;
    const QStringList args = app.arguments().mid(1);
    // An option takes the argument after it, which ++i steps over. Everything else is a row count.
    // A --runs value that is not a number reads as 0 and is raised to 1.
    for (int i = 0; i < args.size(); ++i) {
        if (args[i] == QLatin1String("--folder") && i + 1 < args.size())
            folder = args[++i];
        else if (args[i] == QLatin1String("--runs") && i + 1 < args.size())
            runs = std::max(1, args[++i].toInt());
        else
            counts << args[i].toLongLong();
    }
    if (counts.isEmpty())
        counts = {150000, 1000000};
    // Removed with its contents when main returns, so without --folder the workbooks are written
    // anew each time.
    QTemporaryDir temp;
    if (folder.isEmpty())
        folder = temp.path();
    QDir().mkpath(folder);
    const QString self = QCoreApplication::applicationFilePath();
    const QString profile = QStringLiteral("-env:UserInstallation=file://") + folder + QStringLiteral("/lo-profile");
    const QString csvFolder = folder + QStringLiteral("/csv");
    const auto libreOffice = [&](const QString& file) {
        return spawn({QStringLiteral("soffice"), profile, QStringLiteral("--headless"), QStringLiteral("--convert-to"),
                      QStringLiteral("csv"), QStringLiteral("--outdir"), csvFolder, file});
    };

    for (const qint64 rows : counts) {
        const QString path = folder + QStringLiteral("/pricelist-%1.xlsx").arg(rows);
        // Only the name is checked, and it holds nothing but the row count. After a change to the
        // generated data, workbooks kept in --folder must be deleted to take effect.
        if (!QFileInfo::exists(path)) {
            QElapsedTimer t;
            t.start();
            if (!writeWorkbook(path, rows)) {
                std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
                return 1;
            }
            std::printf("wrote %s in %.1f s\n", qPrintable(path), t.elapsed() / 1000.0);
        }
        std::printf("%lld data rows x 26 columns, %.1f MB: %s\n", static_cast<long long>(rows),
                    QFileInfo(path).size() / 1e6, qPrintable(path));
        // The file does not exist, so LibreOffice starts, sets up its profile and converts
        // nothing. Otherwise the first timed run would carry that setup.
        if (!QFileInfo::exists(folder + QStringLiteral("/lo-profile")))
            libreOffice(path + QStringLiteral(".missing")); // makes the profile, untimed
        std::vector<double> shopTime, cellsTime, officeTime;
        long shopPeak = 0, cellsPeak = 0, officePeak = 0;
        // After the loop these hold the last run of each reader, whose output is printed below.
        Run shop, cells, office;
        for (int i = 0; i < runs; ++i) {
            shop = spawn({self, QStringLiteral("--shop"), path});
            cells = spawn({self, QStringLiteral("--cells"), path});
            // Removed first, so the lines counted afterwards cannot come from an earlier
            // conversion.
            QFile::remove(csvFolder + QStringLiteral("/pricelist-%1.csv").arg(rows));
            office = libreOffice(path);
            shopTime.push_back(shop.seconds);
            cellsTime.push_back(cells.seconds);
            officeTime.push_back(office.seconds);
            // The peaks reported are the highest over all runs; only the times are medians.
            shopPeak = std::max(shopPeak, shop.peakKiB);
            cellsPeak = std::max(cellsPeak, cells.peakKiB);
            officePeak = std::max(officePeak, office.peakKiB);
        }
        // An empty result means the end of the file, as even a blank line still has its newline.
        // Without a CSV the count stays 0.
        qint64 csvLines = 0;
        QFile csv(csvFolder + QStringLiteral("/pricelist-%1.csv").arg(rows));
        if (csv.open(QIODevice::ReadOnly))
            while (!csv.readLine(1 << 16).isEmpty())
                ++csvLines;
        std::printf("  shop reading:     %8.2f s  peak %6.1f MiB  %s", median(shopTime), shopPeak / 1024.0,
                    shop.output.constData());
        std::printf("  every cell:       %8.2f s  peak %6.1f MiB  %s", median(cellsTime), cellsPeak / 1024.0,
                    cells.output.constData());
        std::printf("  LibreOffice, CSV: %8.2f s  peak %6.1f MiB  %lld lines\n", median(officeTime),
                    officePeak / 1024.0, static_cast<long long>(csvLines));
        // Below 1 favours the shop reading: 2 s against 8 s prints 0.25.
        std::printf("  shop reading / LibreOffice: time %.2f, peak %.2f\n", median(shopTime) / median(officeTime),
                    double(shopPeak) / officePeak);
        // Shows the figures of this size before the next, longer one begins, even when the output
        // goes to a file.
        std::fflush(stdout);
    }
    return 0;
}
