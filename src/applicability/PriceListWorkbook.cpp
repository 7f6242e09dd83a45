/*
 * Loads a price list from .xlsx, .xls or a delimited text file into one in-memory sheet and hands
 * out ranges over it. ReadWorkbookRange::open picks the loader from the first bytes of the file,
 * not from its extension; the loader turns cells into WorkbookValue and stores them through
 * Sheet::set. Ranges share the sheet through a shared pointer, so they stay readable after close.
 * Loader failures leave open as a WorkbookError that names the role and the file.
 */
#include "applicability/PriceListWorkbook.h"

#include "platform/AnsiCodec.h"
#include "platform/XlsWorkbookReader.h"
#include "sqltools/CsvTableReader.h"

#include <QBuffer>
#include <QDate>
#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QRegularExpression>
#include <QStringDecoder>
#include <QUrl>

#include <pugixml.hpp>
#include <zip.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

struct WorkbookRange::Sheet {
    std::vector<std::vector<WorkbookValue>> rows; // each row as long as its last cell up to column Z
    int columns = 0;                              // the last column holding a value, past Z too

    // Cells past column Z only widen the used range: they can never be read, so they take no room.
    void set(int row, int column, WorkbookValue value) {
        // A blank cell must not count: past column Z it would widen the used range, and
        // read(lastRow) would then refuse the workbook.
        if (value.kind == WorkbookValue::Kind::Empty || row < 1 || column < 1)
            return;
        // Done before the column test, so a row whose only value lies past Z still counts as a
        // row.
        if (row > int(rows.size()))
            rows.resize(size_t(row));
        columns = std::max(columns, column);
        if (column > ReadWorkbookRange::MaxColumns)
            return;
        auto& cells = rows[size_t(row - 1)];
        // Growing fills the gap with empty cells: a first value in column D leaves A to C empty.
        if (column > int(cells.size()))
            cells.resize(size_t(column));
        cells[size_t(column - 1)] = std::move(value);
    }
};

namespace {

// Lets WorkbookRange::value return a reference even for a cell that is not stored.
const WorkbookValue EmptyValue;

WorkbookValue textValue(QString text) {
    // Empty text becomes an Empty value, which Sheet::set drops, so it neither takes room nor
    // widens the used range.
    if (text.isEmpty())
        return {};
    return {WorkbookValue::Kind::Text, std::move(text), 0};
}

// Whole numbers keep no decimal part; others 15 significant digits, as a spreadsheet shows them.
QString numberText(double v) {
    // The limit keeps the cast to qint64 in range and agrees with the 15 digits below: 12.0 gives
    // "12", and 0.1 + 0.2 gives "0.3".
    if (std::isfinite(v) && v == std::floor(v) && std::fabs(v) < 1e15)
        return QString::number(qint64(v));
    return QString::number(v, 'g', 15);
}

WorkbookValue numberValue(double v) {
    return {WorkbookValue::Kind::Number, numberText(v), v};
}

WorkbookValue booleanValue(bool b) {
    return {WorkbookValue::Kind::Boolean, b ? QStringLiteral("True") : QStringLiteral("False"), b ? 1.0 : 0.0};
}

// A serial day (days since the workbook's epoch, time as the fraction) in the text form of dates.
WorkbookValue dateValue(double serial, bool base1904) {
    // Past 9999-12-31, before the epoch, or not a number at all: no date a spreadsheet shows.
    if (!(serial >= 0 && serial < 2958466))
        return numberValue(serial);
    // Counting from 1899-12-30 puts serial 61 on 1900-03-01 and 45292 on 2024-01-01; in the 1904
    // system serial 0 is 1904-01-01 itself.
    const QDate epoch = base1904 ? QDate(1904, 1, 1) : QDate(1899, 12, 30);
    const double day = std::floor(serial);
    // Rounding to whole seconds absorbs the binary error of the fraction; 0.5 gives 43200, which
    // is 12:00:00.
    qint64 seconds = qint64(std::llround((serial - day) * 86400.0));
    qint64 days = qint64(day);
    // A fraction just below 1 can round up to a full day. For 45292.999999 the seconds come to
    // 86400, so the day moves on to 2024-01-02 at midnight; addSecs alone would wrap the time and
    // keep the old date.
    if (seconds >= 86400) {
        ++days;
        seconds -= 86400;
    }
    const QTime time = QTime(0, 0).addSecs(int(seconds));
    // Below 1 in the 1900 system the value is a time alone, so 0.5 gives "12:00:00". In the 1904
    // system day 0 is a real date, and the same serial gives "1904-01-01 12:00:00".
    QString text;
    if (days == 0 && !base1904 && serial < 1)
        text = time.toString(QStringLiteral("HH:mm:ss"));
    else if (seconds == 0)
        text = epoch.addDays(days).toString(QStringLiteral("yyyy-MM-dd"));
    else
        text = QDateTime(epoch.addDays(days), time).toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    return {WorkbookValue::Kind::Date, text, serial};
}

// A number format shows a date when it holds a date or time letter outside quotes, brackets and
// escapes ("[Red]0.00" and "0.00\h" are no dates; "[h]:mm" is elapsed time, shown as a date here).
bool isDateFormat(const QString& code) {
    bool quoted = false;
    for (qsizetype i = 0; i < code.size(); ++i) {
        const QChar c = code.at(i);
        if (quoted) {
            // The literal runs to the next quote, so the d and y in a quoted "days" are not taken
            // for date letters.
            quoted = c != QLatin1Char('"');
            continue;
        }
        // An underscore reserves the width of the next character and a star repeats it. Like a
        // character after a backslash, it is skipped and never read as a date letter.
        if (c == QLatin1Char('"'))
            quoted = true;
        else if (c == QLatin1Char('\\') || c == QLatin1Char('_') || c == QLatin1Char('*'))
            ++i;
        else if (c == QLatin1Char('[')) {
            // Only elapsed-time brackets decide here. Others are skipped as a whole, so in
            // "[$-409]d" the locale part is passed over and the d after it makes the format a
            // date.
            const qsizetype end = code.indexOf(QLatin1Char(']'), i);
            const QString inner = code.mid(i + 1, end - i - 1).toLower();
            if (inner == QLatin1String("h") || inner == QLatin1String("hh") || inner == QLatin1String("m") ||
                inner == QLatin1String("mm") || inner == QLatin1String("s") || inner == QLatin1String("ss"))
                return true;
            if (end < 0)
                return false;
            i = end;
        } else if (QStringLiteral("dmyhsDMYHS").contains(c))
            return true;
    }
    return false;
}

// A built-in format can come without a format code, so the id alone has to decide: 14 is a short
// date, 10 a percentage.
bool isBuiltInDateFormat(int id) {
    return (id >= 14 && id <= 22) || (id >= 27 && id <= 36) || (id >= 45 && id <= 47) || (id >= 50 && id <= 58);
}

// ---- .xls ----------------------------------------------------------------------------------------

void loadXls(const QString& path, WorkbookRange::Sheet& sheet) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw WorkbookError(file.errorString());
    // Checked before readAll, so an oversized file is refused without being loaded. The shift by
    // 20 turns bytes into megabytes for the message.
    if (file.size() > XlsWorkbookReader::MaxFileSize)
        throw WorkbookError(
            QStringLiteral("the workbook is larger than %1 MB").arg(XlsWorkbookReader::MaxFileSize >> 20));
    try {
        const XlsWorkbookReader book(file.readAll());
        file.close();
        QHash<quint16, bool> dates; // by cell format
        // Each cell format is judged once and remembered, since many cells share it. A format code
        // decides when there is one, the built-in id otherwise.
        auto isDate = [&](quint16 xf) {
            auto found = dates.constFind(xf);
            if (found != dates.cend())
                return *found;
            const XlsWorkbookReader::NumberFormat f = book.numberFormat(xf);
            const bool date = f.code.isEmpty() ? isBuiltInDateFormat(f.id) : isDateFormat(f.code);
            dates.insert(xf, date);
            return date;
        };
        book.forEachCell([&](const XlsWorkbookReader::Cell& c) {
            WorkbookValue v;
            switch (c.kind) {
            case XlsWorkbookReader::Cell::Kind::Number:
                // A date is stored as a plain number; only the cell's format tells an amount of
                // 45292 from the day 2024-01-01.
                v = isDate(c.xf) ? dateValue(c.number, book.base1904()) : numberValue(c.number);
                break;
            case XlsWorkbookReader::Cell::Kind::Text:
                v = textValue(c.text);
                break;
            case XlsWorkbookReader::Cell::Kind::Boolean:
                v = booleanValue(c.number != 0);
                break;
            case XlsWorkbookReader::Cell::Kind::Error:
                v = {WorkbookValue::Kind::Error, c.text, 0};
                break;
            }
            // The reader counts rows and columns from 0, the sheet from 1.
            sheet.set(c.row + 1, c.column + 1, std::move(v));
        });
    } catch (const XlsReadError& e) {
        // open adds the role and file name to a WorkbookError, so the reader's own error type is
        // translated here.
        throw WorkbookError(e.message());
    }
}

// ---- .xlsx ---------------------------------------------------------------------------------------

class ZipFile {
public:
    // Holds the archive open for the life of the object. When opening fails the constructor
    // throws, the destructor does not run, and zip_discard never gets the null handle.
    explicit ZipFile(const QString& path) {
        int error = 0;
        m_zip = zip_open(QFile::encodeName(path).constData(), ZIP_RDONLY, &error);
        if (!m_zip) {
            zip_error_t e;
            zip_error_init_with_code(&e, error);
            const QString why = QString::fromUtf8(zip_error_strerror(&e));
            zip_error_fini(&e);
            throw WorkbookError(why);
        }
    }
    // Discarding closes the archive without writing anything back.
    ~ZipFile() { zip_discard(m_zip); }
    // A copy would discard the same handle a second time.
    ZipFile(const ZipFile&) = delete;
    ZipFile& operator=(const ZipFile&) = delete;

    bool has(const QString& name) const { return zip_name_locate(m_zip, name.toUtf8().constData(), 0) >= 0; }

    QByteArray read(const QString& name) const {
        const QByteArray entry = name.toUtf8();
        zip_stat_t st;
        zip_stat_init(&st);
        // The unpacked size must be known before reading: it is held against the limit, sets the
        // size of the buffer, and is later compared with what arrived.
        if (zip_stat(m_zip, entry.constData(), 0, &st) != 0 || !(st.valid & ZIP_STAT_SIZE))
            throw WorkbookError(QStringLiteral("the workbook lacks its part %1").arg(name));
        // Its tree takes several times the text: a part this large is no price list but a trap.
        if (st.size > zip_uint64_t(MaxPartSize))
            throw WorkbookError(QStringLiteral("the part %1 of the workbook unpacks to more than %2 MB")
                                    .arg(name)
                                    .arg(MaxPartSize >> 20));
        zip_file_t* file = zip_fopen(m_zip, entry.constData(), 0);
        if (!file)
            throw WorkbookError(QStringLiteral("cannot read the part %1 of the workbook").arg(name));
        QByteArray bytes(qsizetype(st.size), Qt::Uninitialized);
        // zip_fread gives the number of bytes read, or -1. An entry that ends early or fails to
        // unpack therefore misses the comparison below, and uninitialised bytes never leave this
        // method. The entry is closed before that test so that the throw does not leak it.
        const zip_int64_t got = zip_fread(file, bytes.data(), st.size);
        zip_fclose(file);
        if (got != zip_int64_t(st.size))
            throw WorkbookError(QStringLiteral("the part %1 of the workbook is damaged").arg(name));
        return bytes;
    }

    static constexpr qsizetype MaxPartSize = qsizetype(128) << 20;

private:
    zip_t* m_zip = nullptr;
};

// A part parsed where it lies: the tree points into the bytes, so both live together.
struct XmlPart {
    XmlPart(const ZipFile& zip, const QString& name) : bytes(zip.read(name)) {
        // Parsing in place writes into the buffer, ending names and decoding entities there, which
        // spares a second copy of a large part.
        const pugi::xml_parse_result ok = doc.load_buffer_inplace(bytes.data(), size_t(bytes.size()));
        if (!ok)
            throw WorkbookError(QStringLiteral("the part %1 of the workbook is not well-formed: %2")
                                    .arg(name, QString::fromUtf8(ok.description())));
    }
    // Declared before doc and so destroyed after it; the tree must not outlive the text it points
    // into.
    QByteArray bytes;
    pugi::xml_document doc;
};

// Elements are matched by local name: writers differ in the prefixes they give the namespaces.
const char* localName(const pugi::xml_node& n) {
    // Both "x:row" and "row" give "row". The result points into the tree's own text and lives no
    // longer than the part.
    const char* name = n.name();
    const char* colon = std::strrchr(name, ':');
    return colon ? colon + 1 : name;
}

// A missing child gives a null node. Looking up children, attributes or text on a null node gives
// null or empty again, so calls can be nested without a check at each level.
pugi::xml_node child(const pugi::xml_node& parent, const char* name) {
    for (pugi::xml_node n = parent.first_child(); n; n = n.next_sibling())
        if (n.type() == pugi::node_element && std::strcmp(localName(n), name) == 0)
            return n;
    return {};
}

template <class F> void forChildren(const pugi::xml_node& parent, const char* name, F f) {
    for (pugi::xml_node n = parent.first_child(); n; n = n.next_sibling())
        if (n.type() == pugi::node_element && std::strcmp(localName(n), name) == 0)
            f(n);
}

// The whole local name is compared, so on a sheet element "id" finds "r:id" but not "sheetId".
pugi::xml_attribute attribute(const pugi::xml_node& n, const char* name) {
    for (pugi::xml_attribute a = n.first_attribute(); a; a = a.next_attribute()) {
        const char* an = a.name();
        const char* colon = std::strrchr(an, ':');
        if (std::strcmp(colon ? colon + 1 : an, name) == 0)
            return a;
    }
    return {};
}

// The text of a string item: its <t>, or its runs' <t> joined; phonetic hints are left out.
QString stringItemText(const pugi::xml_node& si) {
    QString text;
    for (pugi::xml_node n = si.first_child(); n; n = n.next_sibling()) {
        const char* name = localName(n);
        if (std::strcmp(name, "t") == 0)
            text += QString::fromUtf8(n.text().get());
        else if (std::strcmp(name, "r") == 0)
            text += QString::fromUtf8(child(n, "t").text().get());
    }
    return text;
}

// The part a relationship of the part `source` points at, as the package names it (no leading
// "/"): a relative target from the source's folder, an absolute one from the package root, each
// segment percent-decoded. Empty for a target outside the package: one with a scheme, or one
// whose ".." climbs above the root.
QString resolvePart(const QString& source, const QString& target) {
    static const QRegularExpression Scheme(QStringLiteral("^[A-Za-z][A-Za-z0-9+.-]*:"));
    static const QRegularExpression QueryOrFragment(QStringLiteral("[?#]"));
    if (target.isEmpty() || target.startsWith(QLatin1String("//")) || Scheme.match(target).hasMatch())
        return {};
    QStringList parts;
    if (!target.startsWith(QLatin1Char('/'))) {
        // For the source "xl/workbook.xml" the folder is "xl", so "worksheets/sheet1.xml" gives
        // "xl/worksheets/sheet1.xml" and "../docProps/app.xml" gives "docProps/app.xml". The
        // package itself is the empty source, and its targets start at the root.
        parts = source.split(QLatin1Char('/'), Qt::SkipEmptyParts);
        if (!parts.isEmpty())
            parts.removeLast();
    }
    const qsizetype end = target.indexOf(QueryOrFragment);
    const QString path = end < 0 ? target : target.left(end);
    for (const QString& raw : path.split(QLatin1Char('/'), Qt::SkipEmptyParts)) {
        // Decoding comes after the split, so an encoded slash cannot make a new segment; such a
        // name is refused. A null character is refused too, because the names go to the zip
        // library as C strings. An encoded ".." still counts as a step up.
        const QString p = QUrl::fromPercentEncoding(raw.toUtf8());
        if (p.contains(QLatin1Char('/')) || p.contains(QChar(0)))
            return {};
        if (p == QLatin1String("..")) {
            if (parts.isEmpty())
                return {};
            parts.removeLast();
        } else if (p != QLatin1String(".")) {
            parts << p;
        }
    }
    return parts.join(QLatin1Char('/'));
}

// The relationships of a part: "<folder>/_rels/<name>.rels", by id (type, resolved target).
QHash<QString, std::pair<QString, QString>> relationsOf(const ZipFile& zip, const QString& part) {
    // "xl/workbook.xml" gives "xl/_rels/workbook.xml.rels". For the empty part the slash is at -1
    // and the name comes out as "_rels/.rels", the relationships of the package itself.
    const qsizetype slash = part.lastIndexOf(QLatin1Char('/'));
    const QString relsName = part.left(slash + 1) + QStringLiteral("_rels/") + part.mid(slash + 1) +
                             QStringLiteral(".rels");
    QHash<QString, std::pair<QString, QString>> relations;
    // A part without relationships is no error here; relationTarget then answers with its fallback
    // name.
    if (!zip.has(relsName))
        return relations;
    const XmlPart rels(zip, relsName);
    forChildren(child(rels.doc, "Relationships"), "Relationship", [&](const pugi::xml_node& r) {
        // Parts of other packages or web addresses are never read.
        if (QString::fromUtf8(r.attribute("TargetMode").value()).compare(QLatin1String("External"),
                                                                         Qt::CaseInsensitive) == 0)
            return;
        // A refused target is left out of the result, so a lookup treats it like a relationship
        // that does not exist.
        const QString target = resolvePart(part, QString::fromUtf8(r.attribute("Target").value()));
        if (!target.isEmpty())
            relations.insert(QString::fromUtf8(r.attribute("Id").value()),
                             {QString::fromUtf8(r.attribute("Type").value()), target});
    });
    return relations;
}

// The target of the first relationship of a type ("/worksheet" and so on), or the fallback.
QString relationTarget(const QHash<QString, std::pair<QString, QString>>& relations, const char* typeEnd,
                       const QString& fallback) {
    // Only the end of the type is compared, because strict and transitional workbooks put
    // different namespace addresses before it.
    for (const auto& r : relations)
        if (r.first.endsWith(QLatin1String(typeEnd)))
            return r.second;
    return fallback;
}

// "B12" to row 12, column 2; false for a reference that is not one.
bool parseReference(const char* ref, int& row, int& column) {
    // Letters count in base 26 without a zero: "AB12" gives 1 * 26 + 2 = 28 for the column and 12
    // for the row. The limits are tested after each character, so a long reference cannot overflow
    // the int.
    int c = 0, r = 0;
    const char* p = ref;
    for (; *p >= 'A' && *p <= 'Z'; ++p) {
        c = c * 26 + (*p - 'A' + 1);
        if (c > 16384)
            return false;
    }
    if (p == ref)
        return false;
    for (; *p >= '0' && *p <= '9'; ++p) {
        r = r * 10 + (*p - '0');
        if (r > 1048576)
            return false;
    }
    // Refuses trailing characters, as in "B12x", and a missing or zero row, as in "B" or "B0". The
    // outputs are written only past this point, so a failure leaves the caller's values alone.
    if (*p || r == 0)
        return false;
    row = r;
    column = c;
    return true;
}

// Follows the relationships from the package to the workbook and from there to the sheet, strings
// and styles. Strings and styles have to be loaded before the cells, which refer to both by index.
void loadXlsx(const QString& path, WorkbookRange::Sheet& sheet) {
    const ZipFile zip(path);
    const QString bookPart =
        relationTarget(relationsOf(zip, QString()), "/officeDocument", QStringLiteral("xl/workbook.xml"));
    const XmlPart book(zip, bookPart);
    const pugi::xml_node workbook = child(book.doc, "workbook");
    const bool base1904 = attribute(child(workbook, "workbookPr"), "date1904").as_bool();

    const auto relations = relationsOf(zip, bookPart);
    // The first sheet of the workbook that is a worksheet (chart sheets are skipped).
    QString sheetPart;
    // The order comes from the sheets element, since the part named sheet1.xml need not be the
    // first tab. forChildren cannot stop early, so once a worksheet is found the remaining sheets
    // return at once.
    forChildren(child(workbook, "sheets"), "sheet", [&](const pugi::xml_node& s) {
        if (!sheetPart.isEmpty())
            return;
        const auto rel = relations.value(QString::fromUtf8(attribute(s, "id").value()));
        if (rel.first.endsWith(QLatin1String("/worksheet")))
            sheetPart = rel.second;
    });
    if (sheetPart.isEmpty())
        throw WorkbookError(QStringLiteral("the workbook has no worksheet"));

    QStringList strings;
    const QString sharedName = relationTarget(relations, "/sharedStrings", QStringLiteral("xl/sharedStrings.xml"));
    // The part is optional: a workbook holding only numbers or inline strings can do without it.
    // The block also frees its tree before the sheet is parsed.
    if (zip.has(sharedName)) {
        const XmlPart shared(zip, sharedName);
        // Empty items are appended as well, because cells refer to strings by position and a
        // skipped item would shift all later ones.
        forChildren(child(shared.doc, "sst"), "si", [&](const pugi::xml_node& si) { strings << stringItemText(si); });
    }

    std::vector<bool> dateStyles; // by cell style index
    const QString stylesName = relationTarget(relations, "/styles", QStringLiteral("xl/styles.xml"));
    if (zip.has(stylesName)) {
        const XmlPart styles(zip, stylesName);
        const pugi::xml_node root = child(styles.doc, "styleSheet");
        QHash<int, bool> customDates;
        // Has to run before the cell styles are read, which look their format ids up here.
        forChildren(child(root, "numFmts"), "numFmt", [&](const pugi::xml_node& f) {
            customDates.insert(attribute(f, "numFmtId").as_int(),
                               isDateFormat(QString::fromUtf8(attribute(f, "formatCode").value())));
        });
        // Each xf adds exactly one entry, so the position matches the style index of a cell. A
        // custom format with the same id takes precedence over the built-in meaning.
        forChildren(child(root, "cellXfs"), "xf", [&](const pugi::xml_node& xf) {
            const int id = attribute(xf, "numFmtId").as_int();
            dateStyles.push_back(customDates.contains(id) ? customDates.value(id) : isBuiltInDateFormat(id));
        });
    }

    const XmlPart sheetXml(zip, sheetPart);
    int row = 0;
    forChildren(child(child(sheetXml.doc, "worksheet"), "sheetData"), "row", [&](const pugi::xml_node& r) {
        const pugi::xml_attribute rowNumber = attribute(r, "r");
        // Row numbers are optional: after row 5, a row without a number is row 6. A number that
        // does not parse reads as 0 and is refused below. The upper bound also limits how far
        // Sheet::set can grow the rows.
        row = rowNumber ? rowNumber.as_int() : row + 1;
        if (row < 1 || row > 1048576)
            throw WorkbookError(QStringLiteral("the worksheet has a row out of range"));
        int column = 0;
        forChildren(r, "c", [&](const pugi::xml_node& c) {
            // A reference sets the column for this cell and for the count after it: behind "D3", a
            // cell without a reference lands in column 5. The row part of a reference applies to
            // its own cell only.
            int cellRow = row;
            const pugi::xml_attribute ref = attribute(c, "r");
            if (!ref)
                ++column;
            else if (!parseReference(ref.value(), cellRow, column))
                throw WorkbookError(
                    QStringLiteral("the worksheet has a bad cell reference %1").arg(QString::fromUtf8(ref.value())));
            const std::string type = attribute(c, "t").value();
            // Without a v element this is an empty string, not null, so *v below tests for
            // content.
            const char* v = child(c, "v").text().get();
            WorkbookValue value;
            if (type == "s") {
                const int index = QByteArray(v).toInt();
                // An index past the end of the list gives an empty string, and the cell stays
                // empty.
                value = textValue(strings.value(index));
            } else if (type == "inlineStr") {
                value = textValue(stringItemText(child(c, "is")));
            } else if (type == "str") {
                value = textValue(QString::fromUtf8(v));
            } else if (type == "b") {
                // Without this test a boolean cell that has no value would read as False.
                if (*v)
                    value = booleanValue(std::strcmp(v, "0") != 0);
            } else if (type == "e") {
                value = {WorkbookValue::Kind::Error, QString::fromUtf8(v), 0};
            } else if (type == "d") {
                // Text that is no valid ISO date is kept as written. A midnight time is dropped,
                // so "2024-01-01T00:00:00" becomes "2024-01-01". The numeric value stays 0 for
                // this cell type.
                const QDateTime when = QDateTime::fromString(QString::fromUtf8(v), Qt::ISODate);
                value = {WorkbookValue::Kind::Date, QString::fromUtf8(v), 0};
                if (when.isValid())
                    value.text = when.time() == QTime(0, 0) ? when.date().toString(QStringLiteral("yyyy-MM-dd"))
                                                            : when.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
            } else if (*v) {
                // The remaining cells are plain numbers, and the style decides between amount and
                // date. A cell without a style attribute uses style 0. Content that does not
                // convert is kept as text.
                bool ok = false;
                const double number = QByteArray(v).toDouble(&ok);
                const unsigned style = attribute(c, "s").as_uint();
                if (!ok)
                    value = textValue(QString::fromUtf8(v));
                else if (style < dateStyles.size() && dateStyles[style])
                    value = dateValue(number, base1904);
                else
                    value = numberValue(number);
            }
            sheet.set(cellRow, column, std::move(value));
        });
    });
}

// ---- the ";" table form --------------------------------------------------------------------------

void loadTable(const QString& path, WorkbookRange::Sheet& sheet) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw WorkbookError(file.errorString());
    QByteArray bytes = file.readAll();
    // A UTF-8 file says so with its byte-order mark; otherwise it is in the ANSI code page.
    const bool utf8 = bytes.startsWith("\xEF\xBB\xBF");
    // Left in place, the mark would become part of the first column name, and that name would
    // match no configured one.
    if (utf8)
        bytes.remove(0, 3);
    // The buffer reads straight from bytes, which must stay alive and unchanged until the reader
    // is done.
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    CsvTableReader reader(buffer);
    CsvRecord record;
    int row = 0;
    while (reader.next(record)) {
        ++row;
        // This form has no cell types: everything is stored as text, so "007" keeps its zeros and
        // conversion is left to the caller.
        for (qsizetype c = 0; c < record.size(); ++c)
            sheet.set(row, int(c) + 1, textValue(utf8 ? QString::fromUtf8(record[c].text) : fromAnsi(record[c].text)));
    }
    // The loop also ends when the reader fails; without this check a partly read table would pass
    // as a complete one.
    if (reader.failed())
        throw WorkbookError(reader.error());
}

} // namespace

// A position outside the range is no error and gives the empty value, so rows of unequal length
// read like a full rectangle.
const WorkbookValue& WorkbookRange::value(int row, int column) const {
    if (!m_sheet || row < 1 || row > m_rows || column < 1 || column > m_columns)
        return EmptyValue;
    // Columns count from the start of the range: with a first column of 3, column 1 is C of the
    // sheet.
    const int sheetColumn = m_firstColumn + column - 1;
    if (row > int(m_sheet->rows.size()))
        return EmptyValue;
    const auto& cells = m_sheet->rows[size_t(row - 1)];
    return sheetColumn <= int(cells.size()) ? cells[size_t(sheetColumn - 1)] : EmptyValue;
}

WorkbookRange WorkbookRange::fromTexts(const QList<QStringList>& rows) {
    auto sheet = std::make_shared<Sheet>();
    int width = 0;
    for (qsizetype r = 0; r < rows.size(); ++r) {
        // The width is that of the longest list, even if its last texts are empty. Texts past
        // column Z are not stored and read as empty.
        width = std::max(width, int(rows[r].size()));
        for (qsizetype c = 0; c < rows[r].size(); ++c)
            sheet->set(int(r) + 1, int(c) + 1, textValue(rows[r][c]));
    }
    WorkbookRange range;
    range.m_sheet = std::move(sheet);
    range.m_rows = int(rows.size());
    range.m_columns = width;
    return range;
}

ReadWorkbookRange::ReadWorkbookRange() = default;

ReadWorkbookRange::~ReadWorkbookRange() {
    close();
}

void ReadWorkbookRange::open(const QString& path, const QString& role) {
    // The earlier workbook goes first and the new sheet is stored only after loading succeeds, so
    // a failed open leaves nothing open.
    close();
    m_role = role;
    const QString fileName = QFileInfo(path).fileName();
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw WorkbookError(QStringLiteral("Cannot open the %1 [%2]: %3").arg(role, fileName, file.errorString()));
    // A zip signature means .xlsx and the compound-file signature .xls; anything else is read as a
    // table. A text file that carries an .xls extension therefore still loads.
    const QByteArray magic = file.read(8);
    file.close();
    auto sheet = std::make_shared<WorkbookRange::Sheet>();
    try {
        if (magic.startsWith("PK\x03\x04"))
            loadXlsx(path, *sheet);
        else if (magic.startsWith("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1"))
            loadXls(path, *sheet);
        else
            loadTable(path, *sheet);
    } catch (const WorkbookError& e) {
        throw WorkbookError(QStringLiteral("Cannot read the %1 [%2]: %3").arg(role, fileName, e.message()));
    } catch (const std::bad_alloc&) {
        throw WorkbookError(QStringLiteral("Cannot read the %1 [%2]: out of memory").arg(role, fileName));
    }
    m_sheet = std::move(sheet);
    m_fileName = fileName;
}

int ReadWorkbookRange::rowCount() const {
    // An open but empty sheet counts as one row, so the header row can be asked for in any case; 0
    // means that nothing is open.
    return m_sheet ? std::max(1, int(m_sheet->rows.size())) : 0;
}

int ReadWorkbookRange::columnCount() const {
    return m_sheet ? std::max(1, m_sheet->columns) : 0;
}

WorkbookRange ReadWorkbookRange::read(int lastRow) const {
    if (!m_sheet)
        throw WorkbookError(QStringLiteral("No price list is open"));
    // A sheet used past Z is refused rather than cut, because a heading out there would otherwise
    // be missed without notice.
    if (columnCount() > MaxColumns)
        throw WorkbookError(QStringLiteral("The %1 [%2] uses the columns up to %3: only the columns A to Z are read")
                                .arg(m_role, m_fileName, columnName(columnCount())));
    return read(lastRow, columnCount());
}

// With the width given by the caller, a sheet used past Z is accepted as long as the columns asked
// for end at Z. Both limits are cut to the used area: asking for 500 rows of a sheet with 120
// gives 120.
WorkbookRange ReadWorkbookRange::read(int lastRow, int lastColumn) const {
    if (!m_sheet)
        throw WorkbookError(QStringLiteral("No %1 is open").arg(m_role));
    if (lastColumn > MaxColumns)
        throw WorkbookError(QStringLiteral("The %1 [%2] has no column %3 to read").arg(m_role, m_fileName).arg(lastColumn));
    WorkbookRange range;
    range.m_sheet = m_sheet;
    range.m_rows = std::clamp(lastRow, 0, rowCount());
    range.m_columns = std::clamp(lastColumn, 0, std::min(columnCount(), MaxColumns));
    return range;
}

// The column becomes column 1 of the range. It is not cut to the used width, so an unused column
// up to Z gives empty values instead of an error.
WorkbookRange ReadWorkbookRange::readColumn(int column, int lastRow) const {
    if (!m_sheet)
        throw WorkbookError(QStringLiteral("No price list is open"));
    if (column < 1 || column > MaxColumns)
        throw WorkbookError(QStringLiteral("The %1 [%2] has no column %3 to read").arg(m_role, m_fileName).arg(column));
    WorkbookRange range;
    range.m_sheet = m_sheet;
    range.m_rows = std::clamp(lastRow, 0, rowCount());
    range.m_columns = 1;
    range.m_firstColumn = column;
    return range;
}

void ReadWorkbookRange::close() {
    m_sheet.reset();
    m_fileName.clear();
}

QString ReadWorkbookRange::columnName(int column) {
    QString name;
    // There is no zero digit, hence the c - 1: 28 gives B, then (28 - 1) / 26 = 1 gives A, so
    // "AB"; 26 gives "Z". Zero or less gives an empty name.
    for (int c = column; c > 0; c = (c - 1) / 26)
        name.prepend(QChar(u'A' + (c - 1) % 26));
    return name;
}
