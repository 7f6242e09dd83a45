/*
 * Matches the rows of price-list workbooks to catalogue article ids and writes, per list, a CSV of
 * all handled rows and a second one of those without a match. ArticleIdListBuilder::create loads
 * the ArtIdBrandCodes table and prepares four queries once, then takes each workbook in turn: it
 * finds the columns by their header names and hands the rows to processRows, which calls search
 * for the id and the table for that article's brand and code. Failed catalogue lookups count as
 * "nothing found", while workbook and file errors end the run as exceptions. ScanUnknownBrands is
 * a separate pass that only collects brand names neither the catalogue nor the brand map knows.
 */
#include "applicability/ArticleIdListBuilder.h"

#include "applicability/BrandMap.h"
#include "catalogue/CatalogueConnection.h"
#include "catalogue/CatalogueError.h"
#include "catalogue/CatalogueQuery.h"
#include "catalogue/CatalogueRow.h"
#include "common/TextHelpers.h"
#include "platform/AnsiCodec.h"
#include "platform/PriceListWorkbook.h"
#include "platform/Prompter.h"
#include "platform/SaveFile.h"
#include "run/OutputFile.h"
#include "run/RunControl.h"
#include "run/StopQuestion.h"

#include <QFileInfo>

#include <algorithm>
#include <exception>

namespace {

const QString Cr = QStringLiteral("\r");
const QByteArray CrLf = "\r\n";
const QString Tab = QStringLiteral("\t");

// Builds the country filter as SQL text: column ART_CTM and country 5 give "(ART_CTM SUBRANGE(5
// CAST INTEGER)=1)". The id is an int, so putting it straight into the text can't break the
// statement.
QString countryCondition(const QString& column, int countryId) {
    return QStringLiteral("(%1 SUBRANGE(%2 CAST INTEGER)=1)").arg(column).arg(countryId);
}

QString fileNameOf(const QString& path) {
    return QFileInfo(path).fileName();
}

// A value written bare; one holding a cell or line break is quoted so the file reads back whole.
QByteArray bareCell(const QString& text) {
    QByteArray bytes = toAnsi(text);
    // A quote inside also forces quoting, and is doubled: 5"x is written as "5""x".
    if (bytes.contains(';') || bytes.contains('"') || bytes.contains('\n') || bytes.contains('\r'))
        return '"' + bytes.replace("\"", "\"\"") + '"';
    return bytes;
}

// Quantity and price cells: trimmed, "0" when blank or when the cell holds an error value.
QString amountText(const WorkbookRange& values, int row, int column) {
    // Columns count from 1; 0 means the header row had no column for this role.
    if (!column)
        return QStringLiteral("0");
    const WorkbookValue& v = values.value(row, column);
    const QString text = v.text.trimmed();
    return v.kind == WorkbookValue::Kind::Error || text.isEmpty() ? QStringLiteral("0") : text;
}

} // namespace

// ---- identity table -----------------------------------------------------------------------------

ArtIdBrandCodes::Record ArtIdBrandCodes::find(qint64 artId) const {
    // Binary search, which relies on m_ids being in ascending order; load sorts it when the rows
    // arrive out of order. Should an id occur twice, the first entry is the one returned.
    const auto at = std::lower_bound(m_ids.begin(), m_ids.end(), artId,
                                     [](const Entry& e, qint64 id) { return qint64(e.id) < id; });
    // An unknown id gives an empty record, so the caller writes blank brand and code cells.
    if (at == m_ids.end() || at->id != artId)
        return {};
    // The codes lie end to end in one UTF-8 byte array; offset and size are in bytes, so the slice
    // must be cut before decoding.
    return {at->supId, m_brands.value(at->supId),
            QString::fromUtf8(m_codes.constData() + at->codeOffset, qsizetype(at->codeSize))};
}

void ArtIdBrandCodes::clear() {
    m_ids.clear();
    // Clearing alone may keep the capacity; this asks for the memory of a large catalogue to be
    // given back after the run.
    m_ids.shrink_to_fit();
    m_codes.clear();
    m_codes.squeeze();
    m_brands.clear();
    m_maxId = 0;
}

// Reads the highest article id of the country first, then every article with its brand and code.
// Catalogue errors do not leave this method: if the first query fails the table stays empty, and
// if the second one breaks off the rows read so far are kept and sorted, so find works in either
// case.
void ArtIdBrandCodes::load(CatalogueConnection& connection, int countryId) {
    clear();
    CatalogueQuery query(connection);
    try {
        query.open(QStringList{QStringLiteral("select MAX(ART_ID) as MAXID"), QStringLiteral("FROM TOF_ARTICLES"),
                               QStringLiteral("WHERE ") + countryCondition(QStringLiteral("ART_CTM"), countryId)}
                       .join(Cr));
        bool ok = false;
        const qint64 max = query.eof() ? 0 : query.text(0).trimmed().toLongLong(&ok);
        m_maxId = ok && max > 0 ? max : 0;
    } catch (const CatalogueError&) {
        m_maxId = 0;
    }
    // No usable highest id, either because the country has no articles or because the query
    // failed.
    if (m_maxId <= 0)
        return;
    try {
        query.open(QStringList{QStringLiteral("select DISTINCT"), QStringLiteral("ART_ID as ARTID,"),
                               QStringLiteral("ART_SUP_ID as IDBRAND,"),
                               QStringLiteral("(SELECT BRA_BRAND FROM TOF_BRANDS WHERE BRA_ID = ART_SUP_ID) as BRAND,"),
                               QStringLiteral("ART_ARTICLE_NR as CODE"), QStringLiteral("FROM TOF_ARTICLES"),
                               QStringLiteral("WHERE ") + countryCondition(QStringLiteral("ART_CTM"), countryId)}
                       .join(Cr));
        bool sorted = true;
        for (; !query.eof(); query.next()) {
            const CatalogueRow& row = query.row();
            bool ok = false;
            const qint64 id = row.integer(0, &ok);
            // Rows whose id can't be read or lies outside 0 to m_maxId are left out.
            if (!ok || id < 0 || id > m_maxId)
                continue;
            const qint32 sup = qint32(row.integer(1));
            // The brand name is kept once per supplier id instead of once per article.
            if (!m_brands.contains(sup))
                m_brands.insert(sup, row.text(2));
            const QByteArrayView code = row.utf8(3);
            // The statement has no ORDER BY, so the order is watched while reading and the sort is
            // done only if an id was smaller than the one before.
            if (!m_ids.empty() && m_ids.back().id > id)
                sorted = false;
            // The offset is the size of m_codes before the code is appended, so these two
            // statements must keep their order. Codes "AB1" and "C22X" give offsets 0 and 3, sizes
            // 3 and 4, and the bytes "AB1C22X".
            m_ids.push_back({qint32(id), sup, quint32(m_codes.size()), quint32(code.size())});
            m_codes.append(code);
        }
        if (!sorted)
            std::stable_sort(m_ids.begin(), m_ids.end(), [](const Entry& a, const Entry& b) { return a.id < b.id; });
    } catch (const CatalogueError&) {
        // What was read so far stays.
        if (!std::is_sorted(m_ids.begin(), m_ids.end(), [](const Entry& a, const Entry& b) { return a.id < b.id; }))
            std::stable_sort(m_ids.begin(), m_ids.end(), [](const Entry& a, const Entry& b) { return a.id < b.id; });
    }
}

// ---- create run ---------------------------------------------------------------------------------

ArticleIdListBuilder::ArticleIdListBuilder(const ArticleIdListOptions& options, ArticleIdListServices& services)
    : m_o(options), m_s(services) {}

// Defaulted here, where CatalogueQuery is a complete type, as deleting the owned queries needs it.
ArticleIdListBuilder::~ArticleIdListBuilder() = default;

// processRows writes its cells in exactly this order. NOTE is filled just for rows without a
// match.
QByteArray ArticleIdListBuilder::matchedHeader() {
    return "QVR_ART_ID;RELATED_ART_ID;FOUND_IDBRAND;FOUN_DBRAND;FOUND_NUMBER_PART;YOURBRAND;YOURNUMBER_PART;QUANTITY;"
           "PRICE;LOCATION;NOTE";
}

// The same five cells that end with LOCATION in the matched file.
QByteArray ArticleIdListBuilder::notFoundHeader() {
    return "YOOURBRAND;YOURNUMBER_PART;QUANTITY;PRICE;LOCATION";
}

QString ArticleIdListBuilder::matchedFileName(const QString& priceListPath) {
    return fileNameOf(priceListPath) + QStringLiteral(".csv");
}

QString ArticleIdListBuilder::notFoundFileName(const QString& priceListPath) {
    return QStringLiteral("NotFoundData_") + fileNameOf(priceListPath) + QStringLiteral(".csv");
}

// Quotes inside are doubled, so a brand such as 'O"NEIL' reads back as one cell.
QByteArray ArticleIdListBuilder::textCell(const QString& text) const {
    QByteArray bytes = toAnsi(text);
    bytes.replace("\"", "\"\"");
    // With equalsOpener the code 0012 is written as ="0012", which a spreadsheet takes as text and
    // so keeps the leading zeros; otherwise it is "0012".
    return (m_o.equalsOpener ? QByteArray("=\"") : QByteArray("\"")) + bytes + '"';
}

// Prepares the statements once per run; each price-list row then only binds new values. The first
// three share the parameters brand, number and upper-case number, with the normalized number as a
// fourth in the lookup steps. The cross-number statement has its own order, number first and then
// brand.
void ArticleIdListBuilder::prepareQueries(CatalogueConnection& connection) {
    const QString country = QStringLiteral("WHERE ") + countryCondition(QStringLiteral("ART_CTM"), m_o.countryId);
    const QStringList head{QStringLiteral("select DISTINCT ART_ID"), QStringLiteral("FROM TOF_ARTICLES"), country,
                           QStringLiteral("AND (ART_SUP_ID IN (SELECT BRA_ID FROM TOF_BRANDS WHERE BRA_BRAND = ?))"),
                           QStringLiteral("AND ((ART_ARTICLE_NR = ?) or (ART_ARTICLE_NR = ?))")};
    auto lookup = [&](const char* kind) {
        return QStringLiteral("AND (ART_ID in (select ARL_ART_ID from TOF_ART_LOOKUP where (ARL_SEARCH_NUMBER  = ?) "
                              "and (ARL_KIND='%1') and %2))")
            .arg(QLatin1String(kind), countryCondition(QStringLiteral("ARL_CTM"), m_o.countryId));
    };
    auto prepared = [&](const QStringList& pieces) {
        auto q = std::make_unique<CatalogueQuery>(connection);
        q->prepare(pieces.join(Cr));
        return q;
    };
    // The two lookup steps keep all conditions of the first and add one. On the same values they
    // can thus narrow down several hits of the first step, but not find an article it missed.
    m_byNumber = prepared(head);
    m_bySearchNumber = prepared(head + QStringList{lookup("1")});
    m_byTradeNumber = prepared(head + QStringList{lookup("2")});
    // MIN returns a row even when nothing matches, holding NULL in that case, which is why search
    // tests isNull as well as eof.
    m_byCrossNumber =
        prepared({QStringLiteral("select MIN(ARL_ART_ID) as MINARTID"), QStringLiteral("FROM TOF_ART_LOOKUP"),
                  QStringLiteral("WHERE (ARL_SEARCH_NUMBER = ?)"), QStringLiteral("AND (ARL_KIND in ('3', '4'))"),
                  QStringLiteral("AND (ARL_BRA_ID IN (SELECT BRA_ID FROM TOF_BRANDS WHERE BRA_BRAND = ?))"),
                  QStringLiteral("AND ") + countryCondition(QStringLiteral("ARL_CTM"), m_o.countryId)});
}

// The ids of one search step joined by ", "; empty when the step found nothing or failed.
QString ArticleIdListBuilder::stepIds(CatalogueQuery& query, const QString& brand, const QString& number) {
    QStringList ids;
    try {
        query.bind(0, brand);
        query.bind(1, number);
        query.bind(2, number.toUpper());
        // The plain number statement has three parameters, the lookup ones four; binding follows
        // which query object was passed in.
        if (&query != m_byNumber.get())
            query.bind(3, NormalizePartNumber(number));
        query.execute();
        for (; !query.eof(); query.next())
            ids << query.text(0).trimmed();
        query.close();
    } catch (const CatalogueError&) {
        // Closed on the failing path too, because the same prepared query serves the next row. Ids
        // read before the error are dropped, as a partial list could look like a single clear
        // match.
        query.close();
        return {};
    }
    return ids.join(QStringLiteral(", "));
}

// Tries the three number steps in turn and accepts the first that gives exactly one id. Several
// ids are logged and the next step is tried: if the first gives "101, 205" and the second "205",
// found becomes 205. When no step is clear, the lowest cross-number id, if there is one, goes into
// related, so a result carries at most one of the two.
ArticleIdListBuilder::Match ArticleIdListBuilder::search(int row, const QString& brand, const QString& number) {
    Match m;
    for (CatalogueQuery* q : {m_byNumber.get(), m_bySearchNumber.get(), m_byTradeNumber.get()}) {
        const QString ids = stepIds(*q, brand, number);
        if (ids.isEmpty())
            continue;
        // The ids were joined with ", ", so a comma means more than one.
        if (!ids.contains(QLatin1Char(','))) {
            bool ok = false;
            const qint64 id = ids.toLongLong(&ok);
            if (ok) {
                m.found = id;
                return m;
            }
            continue;
        }
        m_s.log(Tab + QStringLiteral("Row[%1]. For brand [").arg(row) + brand + QStringLiteral("] and parts number [") +
                number + QStringLiteral("] was found several products ART_ID : ") + ids);
    }
    try {
        // Number first, brand second: the reverse of the order in stepIds.
        m_byCrossNumber->bind(0, NormalizePartNumber(number));
        m_byCrossNumber->bind(1, brand);
        m_byCrossNumber->execute();
        if (!m_byCrossNumber->eof() && !m_byCrossNumber->isNull(0)) {
            bool ok = false;
            const qint64 id = m_byCrossNumber->text(0).trimmed().toLongLong(&ok);
            if (ok)
                m.related = id;
        }
        m_byCrossNumber->close();
    } catch (const CatalogueError&) {
        m_byCrossNumber->close();
    }
    return m;
}

// The callback lets the question withdraw a stop request. If it stays set, create sees it after
// the current list and leaves its loop.
bool ArticleIdListBuilder::askStop() {
    return AskStopRun(m_s.prompter, StopAsker::ArticleIdList, m_s.language, m_s.run.stopRequested(),
                      [this] { m_s.run.setStopRequested(false); });
}

// Runs all price lists. Errors of one list are held back until its files are closed, then thrown
// on, which ends the run and leaves later lists unread.
void ArticleIdListBuilder::create(CatalogueConnection& connection) {
    m_s.progress(0, 0, QStringLiteral("0"));
    m_s.run.setRunning(true);
    m_s.run.setStopRequested(false);
    // Its destructor runs on every way out, exceptions included: it resets the progress display
    // and both run flags, and drops the table and the queries made for this connection.
    struct End {
        ArticleIdListBuilder& b;
        ~End() {
            b.m_s.progress(0, 0, QStringLiteral("0"));
            b.m_s.run.setRunning(false);
            b.m_s.run.setStopRequested(false);
            b.m_codes.clear();
            b.m_byNumber.reset();
            b.m_bySearchNumber.reset();
            b.m_byTradeNumber.reset();
            b.m_byCrossNumber.reset();
        }
    } end{*this};

    m_codes.load(connection, m_o.countryId);
    prepareQueries(connection);

    for (const QString& path : m_o.priceLists) {
        const QString fileName = fileNameOf(path);
        m_s.progress(0, 0, QString());
        m_s.log(QStringLiteral("FILE : [") + path + QStringLiteral("] ======================"));
        m_s.log(QStringLiteral("Load file [") + fileName + QStringLiteral("]. Wait ..."));
        m_s.run.processEvents();

        QByteArray notFound;
        SystemOutputFile matched(0);
        // Kept outside the try block, like the file and the workbook, so that the closing steps
        // below can still reach them after an error.
        std::exception_ptr failure;
        ReadWorkbookRange book;
        try {
            const QString matchedPath = m_o.outputFolder + matchedFileName(path);
            // Opened before the workbook, so an output folder that can't be written to shows up
            // before a large file is loaded.
            WriteResult w = matched.open(matchedPath);
            if (w.ok)
                w = matched.write(matchedHeader() + CrLf);
            if (!w.ok)
                throw WorkbookError(QStringLiteral("Cannot write the file [%1]: %2").arg(matchedPath, w.text));

            book.open(path);
            const int rows = book.rowCount();
            const int columns = book.columnCount();
            m_s.log(Tab + QStringLiteral("Number row =") + QString::number(rows));
            m_s.log(Tab + QStringLiteral("Number column =") + QString::number(columns));
            m_s.log(Tab + QStringLiteral("===="));
            m_s.progress(rows, 0, QString());
            m_s.run.processEvents();

            int brand = 0, number = 0, quantity = 0, price = 0, location = 0;
            // Only the header row is read at first; the whole sheet is loaded once the brand and
            // number columns are known to exist.
            const WorkbookRange names = book.read(1);
            // Pairs each wanted header name with the variable for its column. A header "Brand",
            // "No", "Price" with matching options gives brand 1, number 2 and price 3, while
            // quantity and location stay 0.
            const std::pair<const QString*, int*> roles[] = {{&m_o.brandColumn, &brand},
                                                             {&m_o.numberColumn, &number},
                                                             {&m_o.quantityColumn, &quantity},
                                                             {&m_o.priceColumn, &price},
                                                             {&m_o.locationColumn, &location}};
            for (int c = 1; c <= names.columns(); ++c) {
                const QString name = names.text(1, c).trimmed();
                // Skipping blank headers keeps an optional column name left empty in the options
                // from matching them.
                if (name.isEmpty())
                    continue;
                for (auto [wanted, column] : roles) {
                    // Letter case doesn't matter. If a header name occurs twice the later column
                    // wins, and if two roles want the same name the first role in the list gets
                    // it.
                    if (name.compare(*wanted, Qt::CaseInsensitive) == 0) {
                        *column = c;
                        break;
                    }
                }
            }
            // Quantity, price and location may be absent, but brand and number may not. This case
            // is logged and not treated as an error, so the matched file keeps just its header.
            if (!brand || !number || rows < 2) {
                m_s.log(Tab + QStringLiteral("Not found necessary name column of brand [") + m_o.brandColumn +
                        QStringLiteral("] and/or number parts [") + m_o.numberColumn + QStringLiteral("]"));
            } else {
                m_s.progress(rows, 0, QStringLiteral("Load file. Wait ..."));
                m_s.run.processEvents();
                const WorkbookRange values = book.read(rows);
                processRows(values, rows, brand, number, quantity, price, location, matched, notFound);
            }
        } catch (...) {
            // Saved and not handled here, so that the workbook is closed and both output files are
            // finished before it is thrown again.
            failure = std::current_exception();
        }

        // The price list ends here whatever happened: what was written stays.
        book.close();
        const QString notFoundPath = m_o.outputFolder + notFoundFileName(path);
        SaveFile list(notFoundPath);
        // Each step runs only if the one before succeeded, so a list that was cut short is never
        // committed. It is written even with no misses, as an empty file.
        const bool listWritten =
            list.open(QIODevice::WriteOnly) && list.write(notFound) == notFound.size() && list.commit();
        m_s.log(Tab + QStringLiteral("Created file of the description not found data [") + notFoundPath +
                QStringLiteral("]"));
        const WriteResult closed = matched.isOpen() ? matched.close() : WriteResult::success();
        // The first failure goes out ahead of errors from finishing the files, which would
        // otherwise hide the cause.
        if (failure)
            std::rethrow_exception(failure);
        if (!listWritten)
            throw WorkbookError(QStringLiteral("Cannot write the file [%1]: %2").arg(notFoundPath, list.errorString()));
        if (!closed.ok)
            throw WorkbookError(QStringLiteral("Cannot write the file [%1]: %2")
                                    .arg(m_o.outputFolder + matchedFileName(path), closed.text));
        if (m_s.run.stopRequested())
            break;
    }
}

void ArticleIdListBuilder::processRows(const WorkbookRange& values, int rows, int brandColumn, int numberColumn,
                                       int quantityColumn, int priceColumn, int locationColumn, OutputFile& matched,
                                       QByteArray& notFound) {
    // Row 1 holds the headers. Every row reached is written to the matched file, found or not;
    // stopping keeps the rows written so far.
    for (int r = 2; r <= rows; ++r) {
        if (askStop())
            return;
        QString brand = values.text(r, brandColumn).trimmed();
        // The mapped name replaces the list's own brand for the search and also in the YOURBRAND
        // cell.
        brand = BrandMap::mapped(m_o.brandMap, brand);
        const QString number = values.text(r, numberColumn).trimmed();
        Match m;
        const QString quantity = amountText(values, r, quantityColumn);
        QString price = amountText(values, r, priceColumn);
        // Decimal comma for the output: 12.50 becomes 12,50. Cells are split by semicolons, so the
        // comma needs no quoting.
        price.replace(QLatin1Char('.'), QLatin1Char(','));
        const QString location = locationColumn ? values.text(r, locationColumn).trimmed() : QString();

        // With either value blank no search is made; m stays empty and the row is written as not
        // found.
        if (brand.trimmed().isEmpty() || number.isEmpty())
            m_s.log(Tab + QStringLiteral("Row[%1]. Value of brand [").arg(r) + m_o.brandColumn +
                    QStringLiteral("] and/or number parts [") + m_o.numberColumn +
                    QStringLiteral("] is empty or not found"));
        else
            m = search(r, brand, number);

        // The five cells from YOURBRAND to LOCATION, built once because both files use them.
        const QByteArray own = textCell(brand) + ';' + textCell(number) + ';' + bareCell(quantity) + ';' +
                               bareCell(price) + ';' + textCell(location);
        QByteArray line;
        if (m.found > 0 || m.related > 0) {
            // A direct match goes before a related one, so brand and code describe the article
            // whose id is shown.
            const ArtIdBrandCodes::Record id = m_codes.find(m.found > 0 ? m.found : m.related);
            line = QByteArray::number(m.found) + ';' + QByteArray::number(m.related) + ';' +
                   QByteArray::number(id.SupId) + ';' + textCell(id.Brand) + ';' + textCell(id.Code) + ';' + own;
        } else {
            m_s.log(Tab + QStringLiteral("Row[%1]. ART_ID and RELATED_ART_ID for this row not found").arg(r));
            line = "0;0;0;\"\";\"\";" + own + ";\"ART_ID and RELATED_ART_ID for this row not found\"";
            // The header is added with the first miss, so a list without misses leaves notFound
            // empty.
            if (notFound.isEmpty())
                notFound = notFoundHeader() + CrLf;
            notFound += own + CrLf;
        }
        const WriteResult w = matched.write(line + CrLf);
        if (!w.ok)
            throw WorkbookError(QStringLiteral("Cannot write the matched price list: %1").arg(w.text));
        m_s.progress(rows, r, QStringLiteral("%1 from %2").arg(r).arg(rows));
        // Lets a click on stop come through, which askStop then sees at the start of the next row.
        m_s.run.processEvents();
    }
}

// ---- unknown-brand scan -------------------------------------------------------------------------

void ScanUnknownBrands(const UnknownBrandScan& scan, QStringList& unknown) {
    // Brand names are compared without regard to letter case, unlike the column name below.
    auto listed = [](const QStringList& list, const QString& v) { return list.contains(v, Qt::CaseInsensitive); };
    for (const QString& path : scan.priceLists) {
        scan.log(QStringLiteral("FILE : [") + path + QStringLiteral("] ======================"));
        scan.progress(QStringLiteral("Load file [") + fileNameOf(path) + QStringLiteral("]. Wait ..."));
        scan.pump();
        ReadWorkbookRange book;
        book.open(path);
        const int rows = book.rowCount();
        scan.log(Tab + QStringLiteral("Number row =") + QString::number(rows));
        scan.log(Tab + QStringLiteral("Number column =") + QString::number(book.columnCount()));
        scan.log(Tab + QStringLiteral("===="));
        // The scan takes the first column named exactly so; letter case counts here.
        const WorkbookRange names = book.read(1);
        int column = 0;
        // The loop ends at the first match, whereas create keeps the last one.
        for (int c = 1; c <= names.columns() && !column; ++c) {
            const QString name = names.text(1, c).trimmed();
            if (!name.isEmpty() && name == scan.brandColumn)
                column = c;
        }
        if (!column) {
            scan.log(Tab + QStringLiteral("Not found necessary name column of brand [") + scan.brandColumn +
                     QStringLiteral("]"));
            // A list without the brand column is logged and skipped, and the scan goes on with the
            // next.
            continue;
        }
        // Only this column is loaded, so in the result it is column 1 whatever its place in the
        // sheet.
        const WorkbookRange brands = book.readColumn(column, rows);
        for (int r = 2; r <= rows; ++r) {
            const QString v = brands.text(r, 1).trimmed();
            if (v.isEmpty()) {
                scan.log(Tab + QStringLiteral("Error Cell[%1,%2]. Value [").arg(r).arg(column) + scan.brandColumn +
                         QStringLiteral("] is empty"));
            } else if (!listed(unknown, v) && !listed(scan.catalogueBrands, v) &&
                       !BrandMap::hasEntry(scan.brandMap, v)) {
                // Adding the brand here also stops it from being reported again, in later rows and
                // later lists, even in other letter case. Names the caller already had in the list
                // count as reported.
                unknown << v;
                scan.log(Tab + QStringLiteral("[Not found brand];\"") + v + QStringLiteral("\""));
            }
            scan.pump();
            scan.progress(QString::number(r));
        }
    }
}
