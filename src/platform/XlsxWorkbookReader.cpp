#include "platform/XlsxWorkbookReader.h"

#include "platform/XlsxPackage.h"
#include "platform/XmlPullReader.h"

#include <QDateTime>
#include <QHash>

#include <algorithm>
#include <array>
#include <cstring>
#include <optional>
#include <string>

using namespace workbook;
using namespace xlsx;
using XlsxSheet = XlsxWorkbookReader::Sheet;

namespace {

// "B12" to row 12, column 2; false for a reference that is not one.
bool parseReference(const char* ref, int& row, int& column) {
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
    if (*p || r == 0)
        return false;
    row = r;
    column = c;
    return true;
}

// pugixml's reading of whole numbers in attributes (blanks, a sign, "0x", clamped), which the
// tree-read parts used: plain digits are read here, anything else by pugixml itself.
class AttributeNumbers {
public:
    AttributeNumbers() { m_value = m_doc.append_child("n").append_attribute("v"); }
    int asInt(std::string_view v) {
        if (const std::optional<unsigned> d = digits(v))
            return int(*d);
        return set(v).as_int();
    }
    unsigned asUint(std::string_view v) {
        if (const std::optional<unsigned> d = digits(v))
            return *d;
        return set(v).as_uint();
    }

private:
    static std::optional<unsigned> digits(std::string_view v) {
        if (v.empty() || v.size() > 9)
            return std::nullopt;
        unsigned n = 0;
        for (const char c : v) {
            if (c < '0' || c > '9')
                return std::nullopt;
            n = n * 10 + unsigned(c - '0');
        }
        return n;
    }
    pugi::xml_attribute& set(std::string_view v) {
        m_value.set_value(v.data(), v.size());
        return m_value;
    }
    pugi::xml_document m_doc;
    pugi::xml_attribute m_value;
};

// Where an element stands among the ones the reading looks at: the same elements, in the same
// places, that the tree-read code took (the first root of its name, the first <sheetData> and
// <v> and <is>, the first <t> of a run). The text of a string item (an <si> of the shared
// strings, the <is> of a cell) is that of each <t> child and of each <r> child's first <t>, one
// after another; phonetic hints are left out. The text of a <v> or <t> is all of its own text,
// parted as it may be by comments, sections and processing instructions.
enum class Role : unsigned char { Other, Root, SheetData, Row, Cell, Value, Item, ItemText, ItemRun, ItemRunText };

struct Level {
    Role role = Role::Other;
    bool taken = false; // its first <sheetData> or <t> has been seen
};

// Follows the roles down the tree of a worksheet (root "worksheet") or of the shared strings
// (root "sst", whose "si" children are items).
class RoleWalk {
public:
    explicit RoleWalk(const char* root) : m_root(root) {}

    Role enter(std::string_view local, bool& valueTaken, bool& itemTaken) {
        Level& parent = m_levels.empty() ? m_document : m_levels.back();
        Role role = Role::Other;
        switch (parent.role) {
        case Role::Other:
            if (&parent == &m_document && !parent.taken && local == m_root) {
                parent.taken = true;
                role = Role::Root;
            }
            break;
        case Role::Root:
            if (m_strings ? local == "si" : (!parent.taken && local == "sheetData")) {
                parent.taken = !m_strings;
                role = m_strings ? Role::Item : Role::SheetData;
            }
            break;
        case Role::SheetData:
            role = local == "row" ? Role::Row : Role::Other;
            break;
        case Role::Row:
            role = local == "c" ? Role::Cell : Role::Other;
            break;
        case Role::Cell:
            if (local == "v" && !valueTaken) {
                valueTaken = true;
                role = Role::Value;
            } else if (local == "is" && !itemTaken) {
                itemTaken = true;
                role = Role::Item;
            }
            break;
        case Role::Item:
            role = local == "t" ? Role::ItemText : local == "r" ? Role::ItemRun : Role::Other;
            break;
        case Role::ItemRun:
            if (local == "t" && !parent.taken) {
                parent.taken = true;
                role = Role::ItemRunText;
            }
            break;
        default:
            break;
        }
        m_levels.push_back({role, false});
        return role;
    }
    Role leave() {
        const Role role = m_levels.back().role;
        m_levels.pop_back();
        return role;
    }
    // The role that takes a text there.
    Role text() const {
        if (m_levels.empty())
            return Role::Other;
        const Role r = m_levels.back().role;
        return r == Role::Value || r == Role::ItemText || r == Role::ItemRunText ? r : Role::Other;
    }

private:
    const char* m_root;
    bool m_strings = std::strcmp(m_root, "sst") == 0;
    Level m_document;
    std::vector<Level> m_levels;
};

// The shared strings, each its UTF-8 one after another.
class SharedStrings {
public:
    qsizetype size() const { return qsizetype(m_ends.size()); }
    bool isEmpty(qsizetype i) const { return begin(i) == m_ends[size_t(i)]; }
    QString at(qsizetype i) const {
        return QString::fromUtf8(m_text.data() + begin(i), qsizetype(m_ends[size_t(i)] - begin(i)));
    }
    void append(const std::string& text) {
        m_text += text;
        m_ends.push_back(m_text.size());
    }
    void load(const ZipFile& zip, const QString& name);

    // Why a string is not well-formed, empty for one that is.
    QString fault(qsizetype i) const { return m_faults.value(i); }
    // The first string that is not well-formed, or -1.
    qsizetype firstFault() const {
        return m_faults.isEmpty() ? -1 : *std::min_element(m_faults.keyBegin(), m_faults.keyEnd());
    }

private:
    size_t begin(qsizetype i) const { return i == 0 ? 0 : m_ends[size_t(i - 1)]; }
    std::string m_text;
    std::vector<size_t> m_ends;
    QHash<qsizetype, QString> m_faults;
};

void SharedStrings::load(const ZipFile& zip, const QString& name) {
    ZipStream in(zip, name, ZipFile::MaxPartSize);
    XmlPullReader xml([&](char* into, qint64 max) { return in.read(into, max); }, ZipFile::MaxPartSize);
    xml.refuseDocumentType();
    RoleWalk walk("sst");
    std::string item, scratch;
    QString fault;
    bool unused = false;
    try {
        for (;;) {
            switch (xml.next()) {
            case XmlPullReader::Token::StartElement:
                if (walk.enter(xml.localName(), unused, unused) == Role::Item) {
                    item.clear();
                    fault.clear();
                }
                break;
            case XmlPullReader::Token::EndElement:
                if (walk.leave() == Role::Item) {
                    if (!fault.isEmpty())
                        m_faults.insert(size(), fault);
                    append(item);
                }
                break;
            case XmlPullReader::Token::Text:
                if (walk.text() != Role::Other) {
                    item += xml.text(scratch);
                    if (fault.isEmpty())
                        fault = xml.textFault();
                }
                break;
            case XmlPullReader::Token::End:
                return;
            }
        }
    } catch (const XmlPullError& e) {
        throw WorkbookError(partError(name, e));
    }
}

// The first worksheet of an .xlsx book and what its cells need: the shared strings, which cell
// styles show dates, the date base.
} // namespace

struct XlsxWorkbookReader::Sheet {
    std::shared_ptr<const ZipFile> zip;
    QString part;
    QString name; // as the workbook calls it
    SharedStrings strings;
    std::vector<bool> dateStyles; // by cell style index
    bool base1904 = false;
    QString failure; // "Cannot read the price list [file]: ", for what fails after the opening
};

namespace {

// A cell as the sheet holds it, valid until the next one is read.
struct ScannedCell {
    enum Type : unsigned char { Number, Shared, Inline, String, Boolean, Error, Date };
    int row = 0, column = 0;
    Type type = Number;
    unsigned style = 0;
    std::string_view value;   // the text of its first <v>
    std::string_view inline_; // the text of its first <is>
};

// A damaged value is named with its place; the workbook's file name comes with the message.
QString cellName(const XlsxSheet& sheet, int row, int column) {
    return QStringLiteral("the cell %1%2 of the worksheet [%3]")
        .arg(ReadWorkbookRange::columnName(column))
        .arg(row)
        .arg(sheet.name);
}

// The cells of a worksheet in document order, read a piece at a time.
class SheetScanner {
public:
    explicit SheetScanner(const XlsxSheet& sheet)
        : m_sheet(sheet), m_in(*sheet.zip, sheet.part, ZipFile::MaxSheetSize),
          m_xml([this](char* into, qint64 max) { return m_in.read(into, max); }, ZipFile::MaxPartSize),
          m_walk("worksheet") {
        m_xml.refuseDocumentType();
    }

    // The next cell; false at the end of the sheet, or after a row number or cell reference
    // that is no place on a sheet or a cell whose text is not well-formed, whose message error()
    // then holds (the part is read on to its end first: a part that is not well-formed as the
    // reader reads it says so instead).
    bool next(ScannedCell& cell) {
        try {
            return scan(cell);
        } catch (const XmlPullError& e) {
            throw WorkbookError(partError(m_sheet.part, e));
        }
    }
    const QString& error() const { return m_error; }

private:
    bool scan(ScannedCell& cell);
    void startCell();
    bool endCell(ScannedCell& cell);

    const XlsxSheet& m_sheet;
    ZipStream m_in;
    XmlPullReader m_xml;
    RoleWalk m_walk;
    AttributeNumbers m_numbers;
    QString m_error;
    std::string m_scratch;
    int m_row = 0, m_column = 0;
    // The cell being read.
    bool m_valueTaken = false, m_itemTaken = false;
    bool m_hasRef = false;
    std::string m_ref;
    ScannedCell::Type m_type = ScannedCell::Number;
    unsigned m_style = 0;
    std::string m_value;
    std::string m_item;
    QString m_textFault;
};

bool SheetScanner::scan(ScannedCell& cell) {
    for (;;) {
        switch (m_xml.next()) {
        case XmlPullReader::Token::StartElement:
            switch (m_walk.enter(m_xml.localName(), m_valueTaken, m_itemTaken)) {
            case Role::Row: {
                std::string_view r;
                m_row = m_xml.attribute("r", r, m_scratch) ? m_numbers.asInt(r) : m_row + 1;
                m_column = 0;
                if ((m_row < 1 || m_row > 1048576) && m_error.isEmpty())
                    m_error = QStringLiteral("the worksheet [%1] has a row out of range").arg(m_sheet.name);
                break;
            }
            case Role::Cell:
                startCell();
                break;
            case Role::Item:
                m_item.clear();
                break;
            default:
                break;
            }
            break;
        case XmlPullReader::Token::EndElement:
            if (m_walk.leave() == Role::Cell && m_error.isEmpty() && endCell(cell))
                return true;
            break;
        case XmlPullReader::Token::Text: {
            const Role role = m_walk.text();
            if (role == Role::Other)
                break;
            (role == Role::Value ? m_value : m_item) += m_xml.text(m_scratch);
            if (m_textFault.isEmpty())
                m_textFault = m_xml.textFault();
            break;
        }
        case XmlPullReader::Token::End:
            return false;
        }
    }
}

void SheetScanner::startCell() {
    m_valueTaken = m_itemTaken = false;
    m_value.clear();
    m_item.clear();
    m_textFault.clear();
    std::string_view v;
    m_hasRef = m_xml.attribute("r", v, m_scratch);
    if (m_hasRef)
        m_ref.assign(v);
    m_type = ScannedCell::Number;
    if (m_xml.attribute("t", v, m_scratch)) {
        static const std::pair<std::string_view, ScannedCell::Type> Types[] = {
            {"s", ScannedCell::Shared},  {"inlineStr", ScannedCell::Inline}, {"str", ScannedCell::String},
            {"b", ScannedCell::Boolean}, {"e", ScannedCell::Error},          {"d", ScannedCell::Date}};
        for (const auto& [name, type] : Types)
            if (v == name)
                m_type = type;
    }
    m_style = m_xml.attribute("s", v, m_scratch) ? m_numbers.asUint(v) : 0;
}

bool SheetScanner::endCell(ScannedCell& cell) {
    cell.row = m_row;
    if (!m_hasRef) {
        ++m_column;
    } else if (!parseReference(m_ref.c_str(), cell.row, m_column)) {
        m_error = QStringLiteral("the worksheet [%1] has a bad cell reference %2")
                      .arg(m_sheet.name, QString::fromUtf8(m_ref));
        return false;
    }
    if (!m_textFault.isEmpty()) {
        m_error = cellName(m_sheet, cell.row, m_column) + QStringLiteral(" is not well-formed: ") + m_textFault;
        return false;
    }
    cell.column = m_column;
    cell.type = m_type;
    cell.style = m_style;
    cell.value = m_value;
    cell.inline_ = m_type == ScannedCell::Inline ? std::string_view(m_item) : std::string_view();
    return true;
}

// The shared string a cell names, or -1 when it names none the workbook holds.
qsizetype sharedIndex(std::string_view value, const SharedStrings& strings) {
    bool ok = false;
    const qlonglong i = QByteArray::fromRawData(value.data(), qsizetype(value.size())).toLongLong(&ok);
    return ok && i >= 0 && i < strings.size() ? qsizetype(i) : -1;
}

// Whether the cell holds a value: exactly when cellValue() gives one that is not empty. A cell
// without a <v> holds none, whatever its type says.
bool holdsValue(const ScannedCell& c, const SharedStrings& strings) {
    switch (c.type) {
    case ScannedCell::Error:
    case ScannedCell::Date:
        return true;
    case ScannedCell::Inline:
        return !c.inline_.empty();
    case ScannedCell::Shared: {
        if (c.value.empty())
            return false;
        const qsizetype i = sharedIndex(c.value, strings);
        return i < 0 || !strings.isEmpty(i);
    }
    default:
        return !c.value.empty();
    }
}

WorkbookValue cellValue(ScannedCell::Type type, unsigned style, std::string_view v, std::string_view inlineText,
                        const XlsxSheet& sheet) {
    const auto text = [](std::string_view t) { return QString::fromUtf8(t.data(), qsizetype(t.size())); };
    switch (type) {
    case ScannedCell::Shared: {
        if (v.empty())
            return {};
        const qsizetype i = sharedIndex(v, sheet.strings);
        if (i < 0)
            throw WorkbookError(QStringLiteral("the part %1 of the workbook has changed").arg(sheet.part));
        return textValue(sheet.strings.at(i));
    }
    case ScannedCell::Inline:
        return textValue(text(inlineText));
    case ScannedCell::String:
        return textValue(text(v));
    case ScannedCell::Boolean:
        return v.empty() ? WorkbookValue() : booleanValue(v != "0");
    case ScannedCell::Error:
        return {WorkbookValue::Kind::Error, text(v), 0};
    case ScannedCell::Date: {
        const QDateTime when = QDateTime::fromString(text(v), Qt::ISODate);
        WorkbookValue value{WorkbookValue::Kind::Date, text(v), 0};
        if (when.isValid())
            value.text = when.time() == QTime(0, 0) ? when.date().toString(QStringLiteral("yyyy-MM-dd"))
                                                    : when.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
        return value;
    }
    case ScannedCell::Number:
        break;
    }
    if (v.empty())
        return {};
    bool ok = false;
    const double number = QByteArray(v.data(), qsizetype(v.size())).toDouble(&ok);
    if (!ok)
        return textValue(text(v));
    if (style < sheet.dateStyles.size() && sheet.dateStyles[style])
        return dateValue(number, sheet.base1904);
    return numberValue(number);
}

struct UsedRange {
    int rows = 0, columns = 0;
    bool inRowOrder = true; // no value comes after one of a later row
};

// The sheet read through once: its used range, and every cell checked, so that reading its rows
// later finds nothing wrong.
UsedRange surveySheet(const XlsxSheet& sheet) {
    SheetScanner scanner(sheet);
    UsedRange used;
    QString error;
    ScannedCell c;
    while (scanner.next(c)) {
        if (!error.isEmpty())
            continue;
        const qsizetype shared =
            c.type == ScannedCell::Shared && !c.value.empty() ? sharedIndex(c.value, sheet.strings) : -2;
        if (shared == -1) {
            const QString shown = QString::fromUtf8(c.value.data(), qsizetype(std::min<size_t>(c.value.size(), 24)));
            error = QStringLiteral("%1 refers to the shared string %2, which the workbook does not hold (it has %3)")
                        .arg(cellName(sheet, c.row, c.column),
                             shown + (c.value.size() > 24 ? QStringLiteral("...") : QString()))
                        .arg(sheet.strings.size());
            continue;
        }
        if (shared >= 0 && !sheet.strings.fault(shared).isEmpty()) {
            error = QStringLiteral("%1 refers to the shared string %2, which is not well-formed: %3")
                        .arg(cellName(sheet, c.row, c.column))
                        .arg(shared)
                        .arg(sheet.strings.fault(shared));
            continue;
        }
        if (!holdsValue(c, sheet.strings))
            continue;
        if (c.row < used.rows)
            used.inRowOrder = false;
        used.rows = std::max(used.rows, c.row);
        used.columns = std::max(used.columns, c.column);
    }
    if (!error.isEmpty())
        throw WorkbookError(error);
    if (!scanner.error().isEmpty())
        throw WorkbookError(scanner.error());
    // One that no cell names is not well-formed all the same.
    if (const qsizetype bad = sheet.strings.firstFault(); bad >= 0)
        throw WorkbookError(QStringLiteral("the shared string %1 of the workbook is not well-formed: %2")
                                .arg(bad)
                                .arg(sheet.strings.fault(bad)));
    return used;
}

void holdSheet(const XlsxSheet& sheet, HeldSheet& held) {
    SheetScanner scanner(sheet);
    ScannedCell c;
    while (scanner.next(c))
        if (holdsValue(c, sheet.strings))
            held.set(c.row, c.column, cellValue(c.type, c.style, c.value, c.inline_, sheet));
}

// One block's place in a streamed sheet: the row it holds, its cells as the sheet wrote them,
// each turned into a value when it is asked for. Asking for an earlier row reads the sheet again
// from its start.
class SheetCursor {
public:
    explicit SheetCursor(std::shared_ptr<const XlsxSheet> sheet) : m_sheet(std::move(sheet)) {}

    const WorkbookValue& value(int row, int column) {
        try {
            if (row != m_row || !m_scanner)
                load(row);
            Slot& s = m_slots[size_t(column - 1)];
            if (!s.held)
                return EmptyValue;
            if (!s.converted) {
                const std::string_view text(m_texts.data() + s.at, s.length);
                m_values[size_t(column - 1)] = cellValue(s.type, s.style, text, text, *m_sheet);
                s.converted = true;
            }
            return m_values[size_t(column - 1)];
        } catch (const WorkbookError& e) {
            m_scanner.reset();
            throw WorkbookError(m_sheet->failure + e.message());
        } catch (const std::bad_alloc&) {
            m_scanner.reset();
            throw WorkbookError(m_sheet->failure + QStringLiteral("out of memory"));
        }
    }

private:
    struct Slot {
        bool held = false, converted = false;
        ScannedCell::Type type = ScannedCell::Number;
        unsigned style = 0;
        size_t at = 0, length = 0;
    };

    void keep(const ScannedCell& c) {
        if (c.column > ReadWorkbookRange::MaxColumns)
            return;
        const std::string_view text = c.type == ScannedCell::Inline ? c.inline_ : c.value;
        Slot& s = m_slots[size_t(c.column - 1)];
        s = {true, false, c.type, c.style, m_texts.size(), text.size()};
        m_texts += text;
    }

    void load(int row) {
        if (row < m_row || !m_scanner) {
            m_scanner = std::make_unique<SheetScanner>(*m_sheet);
            m_pending.reset();
        }
        m_row = row;
        m_slots.fill(Slot());
        m_texts.clear();
        if (m_pending) {
            if (m_pending->row > row)
                return;
            if (m_pending->row == row)
                keep(*m_pending);
            m_pending.reset();
        }
        ScannedCell c;
        while (m_scanner->next(c)) {
            if (!holdsValue(c, m_sheet->strings) || c.row < row)
                continue;
            if (c.row > row) {
                // The first cell of a later row waits, its texts kept.
                m_pendingTexts.assign(c.value);
                m_pendingInline.assign(c.inline_);
                m_pending = c;
                m_pending->value = m_pendingTexts;
                m_pending->inline_ = m_pendingInline;
                return;
            }
            keep(c);
        }
    }

    std::shared_ptr<const XlsxSheet> m_sheet;
    std::unique_ptr<SheetScanner> m_scanner;
    int m_row = 0;
    std::array<Slot, ReadWorkbookRange::MaxColumns> m_slots;
    std::array<WorkbookValue, ReadWorkbookRange::MaxColumns> m_values;
    std::string m_texts;
    std::optional<ScannedCell> m_pending;
    std::string m_pendingTexts, m_pendingInline;
};

} // namespace

class XlsxWorkbookReader::Cursor::Place : public SheetCursor {
public:
    using SheetCursor::SheetCursor;
};

XlsxWorkbookReader::XlsxWorkbookReader(const QString& path, const QString& failure) {
    auto sheet = std::make_shared<XlsxSheet>();
    sheet->failure = failure;
    sheet->zip = std::make_shared<const ZipFile>(path);
    const ZipFile& zip = *sheet->zip;
    const QString bookPart =
        relationTarget(relationsOf(zip, QString()), "/officeDocument", QStringLiteral("xl/workbook.xml"));
    const XmlPart book(zip, bookPart);
    const pugi::xml_node workbook = child(book.doc, "workbook");
    sheet->base1904 = attribute(child(workbook, "workbookPr"), "date1904").as_bool();

    const auto relations = relationsOf(zip, bookPart);
    // The first sheet of the workbook that is a worksheet (chart sheets are skipped).
    forChildren(child(workbook, "sheets"), "sheet", [&](const pugi::xml_node& s) {
        if (!sheet->part.isEmpty())
            return;
        const auto rel = relations.value(QString::fromUtf8(attribute(s, "id").value()));
        if (rel.first.endsWith(QLatin1String("/worksheet"))) {
            sheet->part = rel.second;
            sheet->name = QString::fromUtf8(attribute(s, "name").value());
        }
    });
    if (sheet->part.isEmpty())
        throw WorkbookError(QStringLiteral("the workbook has no worksheet"));

    const QString sharedName = relationTarget(relations, "/sharedStrings", QStringLiteral("xl/sharedStrings.xml"));
    if (zip.has(sharedName))
        sheet->strings.load(zip, sharedName);

    const QString stylesName = relationTarget(relations, "/styles", QStringLiteral("xl/styles.xml"));
    if (zip.has(stylesName)) {
        const XmlPart styles(zip, stylesName);
        const pugi::xml_node root = child(styles.doc, "styleSheet");
        QHash<int, bool> customDates;
        forChildren(child(root, "numFmts"), "numFmt", [&](const pugi::xml_node& f) {
            customDates.insert(attribute(f, "numFmtId").as_int(),
                               isDateFormat(QString::fromUtf8(attribute(f, "formatCode").value())));
        });
        forChildren(child(root, "cellXfs"), "xf", [&](const pugi::xml_node& xf) {
            const int id = attribute(xf, "numFmtId").as_int();
            sheet->dateStyles.push_back(customDates.contains(id) ? customDates.value(id) : isBuiltInDateFormat(id));
        });
    }

    const UsedRange used = surveySheet(*sheet);
    m_rows = used.rows;
    m_columns = used.columns;
    if (used.inRowOrder) {
        m_sheet = std::move(sheet);
    } else {
        // Rows out of order cannot be read as they come: such a sheet is held whole.
        auto held = std::make_shared<HeldSheet>();
        holdSheet(*sheet, *held);
        m_held = std::move(held);
    }
}

XlsxWorkbookReader::~XlsxWorkbookReader() = default;

XlsxWorkbookReader::Cursor::Cursor(std::shared_ptr<const XlsxWorkbookReader> book)
    : m_place(std::make_unique<Place>(book->m_sheet)) {}

XlsxWorkbookReader::Cursor::~Cursor() = default;

const WorkbookValue& XlsxWorkbookReader::Cursor::value(int row, int column) {
    return m_place->value(row, column);
}
