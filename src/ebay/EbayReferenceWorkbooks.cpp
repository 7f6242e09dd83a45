/*
 * Turns the two reference workbooks into the lists of EbayReferenceData and looks up a category in
 * them. Both loads take the same path: empty the list, check that the file exists, open it, check
 * the column count, read the cells as one block, then build one element per row from row 2. Every
 * early return comes after a log entry, except the one for the placeholder path. WorkbookError is
 * caught here and logged, so callers learn of a failure from the log and the list.
 * FindEbayCategoryId works on whatever the category load left.
 */
#include "ebay/EbayReferenceWorkbooks.h"

#include "common/TextHelpers.h"
#include "ebay/EbayLog.h"
#include "platform/PriceListWorkbook.h"
#include "run/Clock.h"
#include "run/ExportText.h"

#include <QFileInfo>

#include <cmath>
#include <limits>

namespace {

using TextChars::CR;

// The columns each workbook's rows use; columns further right are the operator's own.
constexpr int ColumnsRead = 9;
// One more than AdditionalColumnsNeeded: the third column, the description, is read when present
// but is not required.
constexpr int AdditionalColumnsRead = 3;

// A cell read as an integer the way a spreadsheet's value converts: an empty cell is 0, a number
// is rounded, a text must be a whole decimal number. Nothing when the cell holds no integer.
std::optional<int> cellInteger(const WorkbookValue& v) {
    switch (v.kind) {
    case WorkbookValue::Kind::Empty:
        return 0;
    case WorkbookValue::Kind::Number:
    case WorkbookValue::Kind::Date: {
        // nearbyint rounds halves to the even neighbour in the default rounding mode, so 2.5 gives
        // 2 and 3.5 gives 4. The range test must come before the cast, because converting NaN or a
        // value outside int is undefined.
        const double r = std::nearbyint(v.number);
        if (!std::isfinite(r) || r < std::numeric_limits<int>::min() || r > std::numeric_limits<int>::max())
            return std::nullopt;
        return int(r);
    }
    // True becomes -1, the integer that a COM Variant holds for True.
    case WorkbookValue::Kind::Boolean:
        return v.number != 0 ? -1 : 0;
    case WorkbookValue::Kind::Text:
        return parseInteger(v.text);
    case WorkbookValue::Kind::Error:
        break;
    }
    return std::nullopt;
}

QString notAnInteger(const WorkbookValue& v) {
    return QStringLiteral("EConvertError : '") + v.text + QStringLiteral("' is not a valid integer value");
}

// Opens the first worksheet; a failure is logged under the tag and ends the load.
bool openWorkbook(ReadWorkbookRange& book, const QString& path, const QString& role, const char* tag, EbayLog& log,
                  const Clock& clock) {
    try {
        book.open(path, role);
        return true;
    } catch (const WorkbookError& e) {
        log.append(EbayLog::stamped(clock, QString::fromLatin1(tag) + QStringLiteral(" MS EXCEL error !") + CR +
                                               QStringLiteral("WorkbookError : ") + e.message()));
        return false;
    }
}

} // namespace

namespace EbayReferenceWorkbooks {

void LoadListCategoriesEbay(EbayReferenceData& data, const QString& programFolder, EbayLog& log, const Clock& clock) {
    const char* const tag = "[LoadListCategoriesEbay]";
    data.EbayCategories.clear();
    // Plain concatenation adds no separator, so programFolder has to end with one.
    const QString path = programFolder + QString::fromLatin1(CategoriesFileName);
    if (!QFileInfo(path).isFile()) {
        log.append(EbayLog::stamped(clock, QString::fromLatin1(tag) +
                                               QStringLiteral(" File with categories for Ebay [") + path +
                                               QStringLiteral("] not found !")));
        return;
    }
    ReadWorkbookRange book;
    if (!openWorkbook(book, path, QStringLiteral("workbook of eBay categories"), tag, log, clock))
        return;
    const int rows = book.rowCount();
    const int cols = book.columnCount();
    if (cols < CategoriesColumnsNeeded) {
        log.append(EbayLog::stamped(clock, QString::fromLatin1(tag) +
                                               QStringLiteral(" File with categories for Ebay [") + path +
                                               QStringLiteral("] have not correct number of columns !")));
        return;
    }
    WorkbookRange range;
    try {
        range = book.read(rows, ColumnsRead);
    } catch (const WorkbookError& e) {
        log.append(EbayLog::stamped(clock, QString::fromLatin1(tag) + QStringLiteral(" MS EXCEL error !") + CR +
                                               QStringLiteral("WorkbookError : ") + e.message()));
        return;
    }
    // An empty sheet with rowCount 0 would give -1 here; qMax keeps the reservation at 0, and the
    // loop from row 2 then does not run.
    data.EbayCategories.reserve(qMax(0, rows - 1));
    for (int r = 2; r <= rows; ++r) {
        EbayCategory c;
        c.Text1 = range.text(r, 1);
        c.Text2 = range.text(r, 2);
        c.Text3 = range.text(r, 3);
        c.Text4 = range.text(r, 4);
        c.Text5 = range.text(r, 5);
        // A cell that holds no integer costs only its own value: it is logged with its row and
        // column, 0 is stored, and the row stays in the list. An empty cell also gives 0, but
        // without a log entry.
        auto integer = [&](int column) {
            const WorkbookValue& v = range.value(r, column);
            if (const std::optional<int> n = cellInteger(v))
                return *n;
            // The date runs straight into this line's message.
            log.append(logDateTimeText(clock.now()) + QString::fromLatin1(tag) +
                       QStringLiteral(" Error read of cell[row=") + QString::number(r) + QStringLiteral("|column=") +
                       QString::number(column) + QStringLiteral("] in file [") + path + QStringLiteral("] : ") +
                       notAnInteger(v));
            return 0;
        };
        c.EbayCategoryId = integer(6);
        c.GroupKey = integer(7);
        // Columns 8 and 9 are optional. A sheet of 7 columns passes the check above and leaves
        // both group texts empty.
        if (cols >= 8)
            c.GroupText1 = range.text(r, 8);
        if (cols >= 9)
            c.GroupText2 = range.text(r, 9);
        data.EbayCategories.append(c);
    }
}

void LoadListAdditionalColumns(EbayReferenceData& data, const QString& path, EbayLog& log, const Clock& clock) {
    const char* const tag = "[LoadListAdditionalColumns]";
    data.EbayAdditionalColumns.clear();
    // The placeholder text of the edit field is no file either, but it returns without a log
    // entry, since no workbook was chosen. Any other path that is not a file is logged.
    if (!QFileInfo(path).isFile()) {
        if (path != QLatin1String(NoWorkbookChosen))
            log.append(EbayLog::stamped(clock, QString::fromLatin1(tag) +
                                                   QStringLiteral(" File with addional columns [") + path +
                                                   QStringLiteral("] not found !")));
        return;
    }
    ReadWorkbookRange book;
    if (!openWorkbook(book, path, QStringLiteral("workbook of additional columns"), tag, log, clock))
        return;
    const int rows = book.rowCount();
    const int cols = book.columnCount();
    if (cols < AdditionalColumnsNeeded) {
        log.append(EbayLog::stamped(clock, QString::fromLatin1(tag) + QStringLiteral(" File with addional columns [") +
                                               path + QStringLiteral("] have not correct number of columns !")));
        return;
    }
    WorkbookRange range;
    try {
        range = book.read(rows, AdditionalColumnsRead);
    } catch (const WorkbookError& e) {
        log.append(EbayLog::stamped(clock, QString::fromLatin1(tag) + QStringLiteral(" MS EXCEL error !") + CR +
                                               QStringLiteral("WorkbookError : ") + e.message()));
        return;
    }
    data.EbayAdditionalColumns.reserve(qMax(0, rows - 1));
    // Blank names are stored too, so an element's index is always its sheet row minus 2.
    for (int r = 2; r <= rows; ++r) {
        EbayAdditionalColumn c;
        c.ColumnName = range.text(r, 1);
        c.Value = range.text(r, 2);
        if (cols >= 3)
            c.Description = range.text(r, 3);
        data.EbayAdditionalColumns.append(c);
    }
}

// When several rows share a key, the first in sheet order wins. A matching row whose category cell
// was empty or unreadable answers 0 and does not fall back to edit88.
int FindEbayCategoryId(const EbayReferenceData& data, std::optional<int> gaId, const QString& edit88) {
    if (gaId)
        for (const EbayCategory& c : data.EbayCategories)
            if (c.GroupKey == *gaId)
                return c.EbayCategoryId;
    return parseInteger(edit88).value_or(0);
}

} // namespace EbayReferenceWorkbooks
