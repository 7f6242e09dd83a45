/*
 * Turns the catalogue's KBA, Mime and number plate entries into three tables with the same two
 * columns, the vehicle type id and the key. Each table is a static declaration that runTable
 * walks: the source lists the steps, a preparing function reads the type ids of the step's maker,
 * the query function puts them into its text, and keyRow makes the output line. KBA and Mime hand
 * the ids over in the row's lookups, while the plates hold them in the table's state because
 * several passes share them. Either way the ids must be stored before the query text is built.
 */
#include "additional/RegistrationKeys.h"

#include "additional/AdditionalExports.h"
#include "additional/AdditionalRows.h"
#include "additional/AdditionalSteps.h"
#include "catalogue/CatalogueRow.h"
#include "export/engine/ExportContext.h"
#include "platform/AnsiCodec.h"
#include "run/ExportError.h"
#include "run/ExportLog.h"
#include "run/ExportText.h"
#include "run/IdFilter.h"
#include "run/Progress.h"
#include "run/RunControl.h"

namespace {
QString keyTag(RegistrationKey key) {
    switch (key) {
    case RegistrationKey::Kba:
        return QStringLiteral("ExportAddition_KBA");
    case RegistrationKey::Mime:
        return QStringLiteral("ExportAddition_MIME");
    case RegistrationKey::NumberPlate:
        break;
    }
    // NumberPlate leaves the switch by its break and gets its tag here, so the function returns a
    // value on every path.
    return QStringLiteral("ExportAddition_NPLATE");
}
} // namespace

ExportTableFile::Table registrationKeyTable(RegistrationKey key) {
    const QString tag = keyTag(key);
    // The tag is the stem as well, and what follows its first underscore becomes the name: in
    // "ExportAddition_KBA" the underscore has index 14, so mid(15) gives "KBA".
    return {.stem = tag,
            .header = QByteArrayLiteral("QVR_TYP_ID;KEYNUMBER"),
            .tag = tag,
            .name = tag.mid(tag.indexOf(QLatin1Char('_')) + 1), // KBA, MIME, NPLATE
            .startText = QStringLiteral(" START EXPORT TABLE [") + tag + QStringLiteral("] ..."),
            .endText = QStringLiteral(" END EXPORT TABLE [") + tag + QStringLiteral("] ..."),
            .cut = ExportTableFile::Cut::BeforeRow};
}

QString typeNumbersQuery(RegistrationKey key, const QString& typIds) {
    // Any key but Mime selects TYN_KIND=1, so NumberPlate would get the KBA query. The ids are
    // pasted in as they come and must not be empty, as "IN ()" is not valid SQL; typIdList gives
    // "0" in that case.
    const bool mime = key == RegistrationKey::Mime;
    return QStringList{mime ? QStringLiteral("SELECT  DISTINCT ") : QStringLiteral("SELECT DISTINCT  "),
                       QStringLiteral("     TYN_TYP_ID, TYN_SEARCH_TEXT "),
                       QStringLiteral("FROM  TOF_TYPE_NUMBERS"),
                       QStringLiteral("WHERE (TYN_TYP_ID  IN  (") + typIds + QStringLiteral("))"),
                       mime ? QStringLiteral(" AND (TYN_KIND=2)") : QStringLiteral(" AND (TYN_KIND=1)"),
                       QStringLiteral("ORDER BY TYN_TYP_ID, TYN_SEARCH_TEXT")}
        .join(QLatin1Char('\r'));
}

QString numberPlatesQuery(QChar first, const QString& typIds) {
    QStringList q{QStringLiteral("SELECT DISTINCT  "), QStringLiteral("     NNL_TYP_ID, NNL_NUMBERPLATE "),
                  QStringLiteral("FROM  TOF_NUMBERPLATES_NL"),
                  QStringLiteral("WHERE (NNL_NUMBERPLATE LIKE '") + first + QStringLiteral("' || '%')")};
    // An empty list drops the condition and so reads the plates of all types, unlike the list "0",
    // which matches no type. A maker without types must therefore arrive here as "0".
    if (!typIds.isEmpty())
        q << QStringLiteral("  AND (NNL_TYP_ID IN (") + typIds + QStringLiteral("))");
    q << QStringLiteral("ORDER BY NNL_TYP_ID, NNL_NUMBERPLATE");
    return q.join(QLatin1Char('\r'));
}

QString numberPlateFirstCharacters() {
    // The position in this string decides which pass reads which character: 36 characters make 36
    // passes. The code that uses it works with the string's size, so a change here moves the
    // passes along with it.
    return QStringLiteral("0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ");
}

namespace {

using O = RegistrationKeyOptions;

// The TYP_IDs the list of vehicles lets through, joined by ", "; "0" for none, so the key query
// stays valid and finds nothing.
QString typIdList(ExportContext& ctx, const QStringList& types) {
    QStringList ids;
    for (const QString& t : types) {
        // Two tests apply in turn, the list of vehicles and then the number check. The types "12",
        // "x" and "7", with none refused by the list, become "12, 7".
        if (refusedByList(ctx, ctx.ids.typ, t))
            continue;
        // Only integers go into the key query.
        if (const std::optional<int> id = parseInteger(t))
            ids << QString::number(*id);
    }
    return ids.isEmpty() ? QStringLiteral("0") : ids.join(QStringLiteral(", "));
}

// The maker's vehicle types as the key query's list; nothing after a failed query, which ends the
// table.
std::optional<QString> makerTypIds(const O& o, TableRow& t, qint64 mfaId) {
    CatalogueCursor& q = t.lookupCursor();
    try {
        return typIdList(t.ctx, firstFields(q, makerTypesQuery(mfaId, vehicleKindOf(o.passenger, o.commercial),
                                                               o.country)));
    } catch (const std::exception& e) {
        // The cursor is closed before the failure is logged and the table ended. Callers get
        // nullopt and must leave their step without storing a list.
        q.close();
        t.logQueryFailure(e);
        t.end();
        return std::nullopt;
    }
}

// A key query that cannot be read costs its maker the rows; only its exception line is logged.
void logKeyFailure(ExportContext& ctx, const std::exception& e, const QString&) {
    ctx.log.append(failureLine(e));
}

std::optional<QByteArray> keyRow(const O&, const CatalogueRow& r, TableRow&) {
    QByteArray line = trimmedRow(rawFieldsRow(r));
    // A row with nothing left after trimming gives no line at all, not an empty one.
    if (line.isEmpty())
        return std::nullopt;
    return line;
}

// The settings common to the three tables. The source stays unset here, so the caller has to fill
// it before the declaration is run.
TableExport<O> registrationKeyExport(RegistrationKey key) {
    return {
        .table = registrationKeyTable(key),
        .rowsPerPart = &O::rowsPerPart,
        .key = {QStringLiteral("(QVR_TYP_ID:NUMBER)"), {}},
        .row = keyRow,
        // A row that cannot be written fills its part but is no exported row.
        .failedRows = FailedRows::FillPartOnly,
        .keyText = [](const CatalogueRow& r,
                      const TableRow&) { return AnsiCodec::instance().decode(trimmedRow(rawFieldsRow(r))); },
        .onQueryFailure = logKeyFailure,
        .afterFailedQuery = QueryFailure::NextStep,
    };
}

bool allTicked(const O& o) {
    // An empty list counts as not all ticked. Otherwise the plate export would take having no
    // makers for having them all and read every plate.
    bool all = !o.makers.isEmpty();
    for (const SeriesItem& m : o.makers)
        all = all && m.ticked;
    return all;
}

} // namespace

// The ticked makers in list order, one key query each over the types of the maker.
const TableExport<RegistrationKeyOptions>& typeNumbersExport(RegistrationKey key) {
    static const auto declare = [](RegistrationKey key) {
        TableExport<O> d = registrationKeyExport(key);
        // The last function stores the ids as a QString in the lookups and the query function
        // reads them back as a QString, so the two types must stay the same. The key is captured
        // by value because these functions outlive the call that makes them.
        d.source = series<O>([](const O& o) { return o.makers; },
                             [key](const O&, const TableRow& t) { return typeNumbersQuery(key, t.lookup<QString>()); },
                             [](const O& o, TableRow& t) {
                                 if (const std::optional<QString> ids = makerTypIds(o, t, t.window.id))
                                     t.lookups = *ids;
                             });
        return d;
    };
    // Both declarations are built on the first call and live on as statics, so the returned
    // reference stays valid. Any key but Mime gets the KBA table.
    static const TableExport<O> kba = declare(RegistrationKey::Kba);
    static const TableExport<O> mime = declare(RegistrationKey::Mime);
    return key == RegistrationKey::Mime ? mime : kba;
}

// The plates in passes by their first character, per ticked maker; with every maker ticked one
// series of passes serves them all, without a type list. A stop is asked for only between the
// passes.
const TableExport<RegistrationKeyOptions>& numberPlatesExport() {
    static const TableExport<O> d = [] {
        // Static, so the functions below can use it without a capture after this initialiser has
        // returned.
        static const QString Characters = numberPlateFirstCharacters();
        TableExport<O> d = registrationKeyExport(RegistrationKey::NumberPlate);
        d.source = series<O>(
            [](const O& o) {
                QList<SeriesItem> passes;
                // With every maker ticked the loop sees a single item, "ALL" with id 0, and makes
                // 36 passes; with two of three makers ticked it makes 72. The id 0 never reaches a
                // query, because the types are not read in that case.
                for (const SeriesItem& m : allTicked(o) ? QList<SeriesItem>{{0, QStringLiteral("ALL"), true}} : o.makers)
                    if (m.ticked)
                        for (qsizetype c = 0; c < Characters.size(); ++c)
                            passes.append(m);
                return passes;
            },
            [](const O& o, const TableRow& t) {
                // The remainder picks the character: index 0 gives "0", index 10 gives "A", and
                // index 36 starts again at "0" for the second maker.
                const QChar c = Characters.at(t.window.index % Characters.size());
                return numberPlatesQuery(c, allTicked(o) ? QString() : t.kept<QString>());
            },
            [](const O& o, TableRow& t) {
                const QChar c = Characters.at(t.window.index % Characters.size());
                // The types of a maker are read at its first pass.
                if (!allTicked(o) && t.window.index % Characters.size() == 0) {
                    // A failed lookup has already ended the table, so the step is left with the
                    // kept list untouched.
                    const std::optional<QString> ids = makerTypIds(o, t, t.window.id);
                    if (!ids)
                        return;
                    // The 35 passes that follow for this maker read the same list again, so it
                    // must outlast the step.
                    t.kept<QString>() = *ids;
                }
                t.ctx.progress.setText(Progress::Waiting, QStringLiteral("Wait, Brand[") + t.window.text +
                                                              QStringLiteral("] and NumberPlate begins[") + c +
                                                              QStringLiteral("....]"));
                // Shows the character's code, for example 48 for "0" and 65 for "A".
                t.ctx.progress.setText(Progress::StepRows, QString::number(c.unicode()));
            });
        // The kept list needs its QString before the first pass stores or reads one. It belongs to
        // the run, since the declaration itself is shared and constant.
        d.prepare = [](const O&, TableRow& t) { t.state = std::make_shared<QString>(); };
        d.stopAsked = StopQuestion::PerStep;
        d.labels = RowLabels::Quiet;
        return d;
    }();
    return d;
}

void ExportAddition_KBA(const RegistrationKeyOptions& o, ExportContext& ctx) {
    runTable(typeNumbersExport(RegistrationKey::Kba), o, ctx);
}

void ExportAddition_MIME(const RegistrationKeyOptions& o, ExportContext& ctx) {
    runTable(typeNumbersExport(RegistrationKey::Mime), o, ctx);
}

void ExportAddition_NPLATE(const RegistrationKeyOptions& o, ExportContext& ctx) {
    runTable(numberPlatesExport(), o, ctx);
}

// Wraps the same static declaration that ExportAddition_KBA runs directly, so both ways give the
// same table.
ExportRunEntry kbaExport() {
    return additionalTable(KbaTableKey, typeNumbersExport(RegistrationKey::Kba));
}

ExportRunEntry mimeExport() {
    return additionalTable(MimeTableKey, typeNumbersExport(RegistrationKey::Mime));
}

ExportRunEntry numberPlateExport() {
    return additionalTable(NumberPlateTableKey, numberPlatesExport());
}
