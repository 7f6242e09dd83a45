/*
 * Walks the ticked part brands, reads the parts query of each one whole into memory, and hands its
 * articles one at a time to the derived table's article(), which sends its rows back through
 * writeRow. One cursor serves the parts queries and quietRows in turn, so a query must be read out
 * and closed before the next one opens. The two early ways out differ: Stop still finishes the
 * parts and logs the end, while End leaves at once without either.
 */
#include "applicability/ArticleTableRun.h"

#include "applicability/NormaliseCode.h"
#include "catalogue/CatalogueCursor.h"
#include "catalogue/CatalogueRow.h"
#include "export/ArticleTexts.h"
#include "export/engine/Clock.h"
#include "export/engine/ExportContext.h"
#include "export/engine/ExportLog.h"
#include "export/engine/IdFilter.h"
#include "export/engine/Progress.h"
#include "export/engine/RunControl.h"
#include "export/engine/TableExport.h"

namespace {
const QString Dashes = QStringLiteral("--------------------------------------");
}

// An index outside the line gives a shared empty text, which is static so that the returned
// reference stays valid after the call.
const QByteArray& ArticleLine::field(int i) const {
    static const QByteArray none;
    return i >= 0 && i < fields.size() ? fields.at(i) : none;
}

qint64 ArticleLine::id(bool* ok) const {
    return field(0).toLongLong(ok);
}

// The filters are worked out once here, so a later change to the options does not reach them. The
// options, context and lookups are held as references and must outlive the run.
ArticleTableRun::ArticleTableRun(const CarsForPartsOptions& o, ExportContext& ctx, CarsForPartsLookups& lookups,
                                 ExportTableFile::Table table, int language, int country)
    : o(o), ctx(ctx), lookups(lookups), filters(carsForPartsFilters(o)), language(language), country(country),
      m_file(ctx, std::move(table)) {}

// Defined here, where CatalogueCursor is a complete type, because the unique_ptr member has to be
// able to delete it.
ArticleTableRun::~ArticleTableRun() = default;

void ArticleTableRun::run() {
    if (!checkCarsForPartsLists(o, ctx))
        return;
    // No price survives a table, whichever way it ends.
    struct PriceGuard {
        CarsForPartsLookups& l;
        ~PriceGuard() { l.clearPrices(); }
    } prices{lookups};
    try {
        if (pricesBeforeStart() && o.prices)
            loadPrices();
        m_file.logStart();
        if (!m_file.takeRowsPerPart(o.rowsPerPart) || !m_file.takeExportFolder())
            return;
        // The usual moment for the prices: the rows per part and the export folder are accepted by
        // now, so a refusal there costs no load.
        if (!pricesBeforeStart() && o.prices)
            loadPrices();
        ctx.progress.setLabel(Progress::Label16, QStringLiteral("|"));
        ctx.progress.setLabel(Progress::Label13, QStringLiteral("|"));
        if (!m_file.open())
            return;
        ctx.progress.setLabel(Progress::Label9, QString::number(o.brands.size()));
        m_cursor = TableRow(ctx, m_file, nullptr).cursor();
        if (brands() == Walk::Ended)
            return;
        m_cursor.reset();
        if (!m_file.finishParts())
            return;
        m_file.logEnd();
    } catch (const std::exception& e) {
        m_cursor.reset();
        m_file.logUnknownError(e);
    }
}

void ArticleTableRun::loadPrices() {
    ctx.log.append(QStringLiteral("   "));
    ctx.log.append(Dashes);
    ctx.log.append(logDateTimeText(ctx.clock.now()) + QStringLiteral(" WAIT, LOAD TABLE PRICES FROM TECDOC ..."));
    processEvents();
    lookups.loadPrices();
    ctx.log.append(logDateTimeText(ctx.clock.now()) + QStringLiteral(" WAS LOADED PRICES ..."));
}

ArticleTableRun::Walk ArticleTableRun::brands() {
    for (int i = 0; i < int(o.brands.size()); ++i) {
        const PartBrandItem& brand = o.brands.at(i);
        if (!brand.ticked)
            continue;
        brandText = brand.text;
        if (o.filePerBrand)
            m_file.setPartInfix(NormaliseCode(brand.text));
        std::vector<QByteArray> articles;
        if (!readArticles(partsQuery(brand.id), articles))
            return Walk::Ended;
        ctx.progress.setGaugeMaximum(int(articles.size()));
        ctx.progress.setGaugePosition(0);
        ctx.progress.setLabel(Progress::Label11, QString::number(i));
        processEvents();
        for (const QByteArray& packed : articles) {
            ArticleLine a;
            // split keeps empty fields, so the field numbers still match the columns of the parts
            // query.
            a.fields = packed.split('\0');
            // Refused articles never reach writeRow, so the stop question is put here too;
            // otherwise a long run of them would go on to the brand's end.
            if (ctx.ids.art.loaded()) {
                processEvents();
                if (m_file.stopTest() == ExportTableFile::Step::Stop)
                    return Walk::Stopped;
                bool ok = false;
                const qint64 id = a.id(&ok);
                if (ok && ctx.ids.art.refuses(id))
                    continue; // no progress step for an article the list leaves out
            }
            const Step step = article(a);
            if (step == Step::End)
                return Walk::Ended;
            // An article may write no row at all, and then writeRow has not put the stop question
            // for it.
            if (step == Step::Stop || ctx.run.stopRequested())
                return Walk::Stopped;
            m_file.advance();
        }
        if (ctx.run.stopRequested())
            return Walk::Stopped;
        // A brand that left no row in the part under way starts no new one.
        if (o.filePerBrand && m_file.rowsInPart() > 0 && m_file.newPart() == ExportTableFile::Step::End)
            return Walk::Ended;
    }
    return Walk::Done;
}

bool ArticleTableRun::readArticles(const QString& sql, std::vector<QByteArray>& out) {
    try {
        m_cursor->open(sql);
        for (; !m_cursor->atEnd(); m_cursor->next()) {
            const CatalogueRow& r = m_cursor->row();
            QByteArray packed;
            for (int k = 0; k < r.fieldCount(); ++k) {
                if (k > 0)
                    packed += '\0';
                // flatField has turned a NUL inside a value into a space, so the NULs in the
                // packed text are separators only.
                packed += flatField(r, k);
            }
            // Three empty fields pack to 2 bytes, both NUL, and are dropped; an id of 7 with two
            // empty fields has 2 NULs in 3 bytes and stays.
            if (packed.count('\0') < packed.size()) // not a line of empty fields
                out.push_back(packed);
        }
        m_cursor->close();
        return true;
    } catch (const std::exception& e) {
        m_cursor->close();
        m_file.logQueryFailure(e);
        ctx.log.append(QStringLiteral("  "));
        ctx.log.append(QStringLiteral("START SQL-ERROR ========================="));
        ctx.log.append(sql);
        ctx.log.append(QStringLiteral("END SQL-ERROR ==========================="));
        ctx.log.append(QStringLiteral("  "));
        return false;
    }
}

ArticleTableRun::Step ArticleTableRun::writeRow(const QByteArray& line, const ExportTableFile::Key& key) {
    if (m_file.write(line, key) == ExportTableFile::Written::End)
        return Step::End;
    m_file.countHandled(); // a failed row counts too
    // The part test comes before the stop question, so a part filled by this very row is dealt
    // with even when the run stops here.
    if (m_file.partTest() == ExportTableFile::Step::End)
        return Step::End;
    if (m_file.stopTest() == ExportTableFile::Step::Stop)
        return Step::Stop;
    const QString ticker = ctx.progress.label(Progress::Label13);
    // The ticker grows by one bar per row up to 26 bars, then starts again at one.
    ctx.progress.setLabel(Progress::Label13, ticker.size() > 25 ? QStringLiteral("|") : ticker + QLatin1Char('|'));
    processEvents();
    return Step::Go;
}

// Runs on the walk's own cursor, which is free because readArticles closed it. Rows read before a
// failure are dropped with the rest.
QList<QList<QByteArray>> ArticleTableRun::quietRows(const QString& sql) {
    QList<QList<QByteArray>> rows;
    try {
        m_cursor->open(sql);
        for (; !m_cursor->atEnd(); m_cursor->next()) {
            const CatalogueRow& r = m_cursor->row();
            QList<QByteArray> fields;
            for (int k = 0; k < r.fieldCount(); ++k)
                fields << flatRawField(r, k);
            rows << fields;
        }
        m_cursor->close();
    } catch (const std::exception&) {
        m_cursor->close();
        return {}; // these look-ups leave their text empty and the article goes on
    }
    return rows;
}

bool ArticleTableRun::typeRefused(const QByteArray& typId) {
    if (!ctx.ids.typ.loaded())
        return false;
    processEvents();
    bool ok = false;
    // Trimmed here because quietRows hands out its fields with their outer spaces.
    const qint64 id = typId.trimmed().toLongLong(&ok);
    return ok && ctx.ids.typ.refuses(id);
}

void ArticleTableRun::processEvents() {
    ctx.run.processEvents();
}
