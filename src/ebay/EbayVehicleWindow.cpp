/*
 * Reads, for a list of articles, the vehicle types they fit, the texts of those types and the
 * linkage notes, in bulk queries over lists of ids. read gathers everything into a Read without
 * touching the window's members, and install then moves it in: links and notes are replaced,
 * vehicle texts accumulate. car serves the texts and looks up a type singly when no install
 * brought it.
 */
#include "ebay/EbayVehicleWindow.h"

#include "catalogue/CatalogueCursor.h"
#include "catalogue/CatalogueRow.h"
#include "catalogue/CatalogueSql.h"
#include "catalogue/CursorJobs.h"
#include "ebay/EbayArticleRecordParts.h"

#include <QPair>
#include <QStringList>

#include <algorithm>

namespace {

QString lat(const char* text) {
    return QString::fromLatin1(text);
}

using EbayRecordParts::country;

// Each query of a look-up runs over the ids a list at a time, in order: its rows are those one
// query over all the ids would give.
template <class F> void readLists(CatalogueCursor& rs, const std::vector<qint64>& ascendingIds, F read) {
    for (const QString& list : idLists(ascendingIds, EbayVehicleWindow::IdsPerQuery))
        read(rs, list);
}

std::vector<qint64> sortedIds(const QSet<qint64>& ids) {
    std::vector<qint64> list(ids.begin(), ids.end());
    std::sort(list.begin(), list.end());
    return list;
}

// The vehicle texts of the types: what FillDataCars(type, 0, 0) gives for each of them.
std::vector<std::pair<qint64, DataCars>> readCars(const EbayArticleOptions& a, const QSet<qint64>& types,
                                                  CatalogueCursor& cursor) {
    std::vector<std::pair<qint64, DataCars>> cars;
    readLists(cursor, sortedIds(types), [&](CatalogueCursor& rs, const QString& list) {
        rs.open(EbayVehicleRows::query(a, lat(" AND (TOF_TYPES.TYP_ID IN (") + list + lat("))")));
        if (rs.atEnd())
            return;
        // The column reader is built from the first row, hence the atEnd check before it, and then
        // serves the whole result of this list.
        const EbayVehicleRows columns(rs.row());
        // One set per list is enough: the ids are distinct, so a type falls into one list only.
        QSet<qint64> done;
        for (; !rs.atEnd(); rs.next()) {
            const CatalogueRow& r = rs.row();
            const qint64 typ = columns.typId(r);
            // The first row of a type, as FillDataCars reads it.
            if (done.contains(typ))
                continue;
            done.insert(typ);
            cars.push_back({typ, DataCars{}});
            columns.fill(a, r, cars.back().second);
        }
    });
    return cars;
}

} // namespace

// read takes the columns by position: article, type, linkage. Empty makers leave out the last
// condition and so admit the types of every maker.
QString EbayVehicleWindow::linksQuery(const EbayVehicleRequest& r, const QString& artIds) {
    const int c = r.country;
    QStringList q{lat("SELECT  "),
                  lat(" TOF_LINK_ART.LA_ART_ID AS ARTID, TOF_LINK_LA_TYP.LAT_TYP_ID as TYPID, "
                      "TOF_LINK_LA_TYP.LAT_LA_ID AS LAID"),
                  lat("FROM  TOF_LINK_ART join TOF_LINK_LA_TYP ON (TOF_LINK_ART.LA_ID = TOF_LINK_LA_TYP.LAT_LA_ID)"),
                  lat("WHERE ") + country("TOF_LINK_LA_TYP.LAT_CTM", c),
                  lat(" AND ") + country("TOF_LINK_ART.LA_CTM", c),
                  lat(" AND (TOF_LINK_ART.LA_ART_ID IN (") + artIds + lat("))")};
    // The unary plus keeps the planner from walking every linkage of the makers' types for each
    // list of articles (SQLite did, a second a list on a large catalogue): the articles lead.
    if (!r.makers.isEmpty())
        q << lat(" AND (+TOF_LINK_LA_TYP.LAT_TYP_ID  IN (SELECT TYP_ID FROM TOF_TYPES WHERE (TYP_MOD_ID IN (SELECT "
                 "MOD_ID "
                 "FROM TOF_MODELS WHERE (MOD_MFA_ID IN (") +
                 r.makers + lat(")) GROUP BY MOD_ID)) GROUP BY TYP_ID))");
    return q.join(u'\r');
}

// A criterion's value is its designated text where one exists, otherwise the raw LAC_VALUE. The
// language tests also accept NULL, or the outer joins would lose criteria that have no
// designation. The order by linkage lets read detect a new linkage by comparing with the previous
// row.
QString EbayVehicleWindow::notesQuery(const EbayVehicleRequest& r, const QString& laIds) {
    const QString language = QString::number(r.article.language);
    return QStringList{
        lat("SELECT  DISTINCT "),
        lat("    TOF_LA_CRITERIA.LAC_LA_ID AS LAID, TOF_LA_CRITERIA.LAC_SORT AS SORT, "),
        lat("    TOF_DES_TEXTS.TEX_TEXT AS CRITERIANAME, "),
        lat("    CASE WHEN TOF_DES_TEXTS2.TEX_TEXT IS NOT NULL THEN TOF_DES_TEXTS2.TEX_TEXT ELSE "
            "TOF_LA_CRITERIA.LAC_VALUE END AS CRITERIAVALUE"),
        lat("FROM TOF_LA_CRITERIA"),
        lat("  LEFT JOIN TOF_DESIGNATIONS TOF_DESIGNATIONS2 ON "
            "(TOF_DESIGNATIONS2.DES_ID=TOF_LA_CRITERIA.LAC_KV_DES_ID)"),
        lat("  LEFT JOIN TOF_DES_TEXTS TOF_DES_TEXTS2 ON (TOF_DES_TEXTS2.TEX_ID=TOF_DESIGNATIONS2.DES_TEX_ID)"),
        lat("  LEFT JOIN TOF_CRITERIA ON (TOF_CRITERIA.CRI_ID=TOF_LA_CRITERIA.LAC_CRI_ID)"),
        lat("  LEFT JOIN TOF_DESIGNATIONS ON (TOF_DESIGNATIONS.DES_ID=TOF_CRITERIA.CRI_DES_ID)"),
        lat("  LEFT JOIN TOF_DES_TEXTS ON (TOF_DES_TEXTS.TEX_ID=TOF_DESIGNATIONS.DES_TEX_ID)"),
        lat("WHERE ") + country("TOF_LA_CRITERIA.LAC_CTM", r.country) + lat(" AND (TOF_LA_CRITERIA.LAC_LA_ID IN (") +
            laIds + lat("))"),
        lat(" AND ((TOF_DESIGNATIONS.DES_LNG_ID IS NULL) OR (TOF_DESIGNATIONS.DES_LNG_ID = ") + language + lat("))"),
        lat(" AND ((TOF_DESIGNATIONS2.DES_LNG_ID IS NULL) OR (TOF_DESIGNATIONS2.DES_LNG_ID = ") + language + lat("))"),
        lat("ORDER BY LAID, SORT")}
        .join(u'\r');
}

EbayVehicleWindow::Read EbayVehicleWindow::read(const EbayVehicleRequest& req, const QList<qint64>& ids,
                                                CatalogueCursor& cursor, CatalogueCursor& carCursor,
                                                QSet<qint64>& typesAsked) {
    Read w;
    if (ids.isEmpty())
        return w;
    QSet<qint64> las;
    {
        // Sorted here, and each article's type with its smallest linkage: cheaper than the
        // catalogue's grouping.
        std::vector<std::array<qint64, 3>> links;
        std::vector<qint64> artIds(ids.begin(), ids.end());
        std::sort(artIds.begin(), artIds.end());
        readLists(cursor, artIds, [&](CatalogueCursor& rs, const QString& list) {
            for (rs.open(linksQuery(req, list)); !rs.atEnd(); rs.next()) {
                const CatalogueRow& r = rs.row();
                links.push_back({r.integer(0), r.integer(1), r.integer(2)});
            }
        });
        // Arrays compare by article, then type, then linkage, so duplicates become neighbours with
        // the smallest linkage first. From {7, 100, 55} and {7, 100, 42} the second is kept, and
        // article 7 gets type 100 with linkage 42.
        std::sort(links.begin(), links.end());
        for (size_t i = 0; i < links.size(); ++i) {
            const auto& [art, typ, la] = links[i];
            if (i > 0 && links[i - 1][0] == art && links[i - 1][1] == typ)
                continue;
            w.links[art].append({typ, la});
            if (req.notes)
                las.insert(la);
        }
    }
    if (req.cars) {
        QSet<qint64> types;
        for (const QList<EbayVehicleLink>& list : std::as_const(w.links))
            for (const EbayVehicleLink& link : list)
                if (!typesAsked.contains(link.typId)) {
                    // Marked before the query runs, so the next read with this set skips the type;
                    // its text then comes from an earlier install or from the look-up in car.
                    typesAsked.insert(link.typId);
                    types.insert(link.typId);
                }
        // Holds also the types for which readCars finds no row; install gives those an empty
        // record.
        w.newTypes = QList<qint64>(types.begin(), types.end());
        if (!types.isEmpty())
            w.cars = readCars(req.article, types, carCursor);
    }
    if (las.isEmpty())
        return w;
    const EbayArticleOptions& a = req.article;
    const QString separator = a.noteSeparatorText ? a.noteSeparator : lat("\n");
    // Declared outside the lambda, so that the current linkage and its seen pairs carry over from
    // one list of ids to the next.
    qint64 current = -1;
    QSet<QPair<QString, QString>> seen;
    readLists(cursor, sortedIds(las), [&](CatalogueCursor& rs, const QString& list) {
        for (rs.open(notesQuery(req, list)); !rs.atEnd(); rs.next()) {
            const CatalogueRow& r = rs.row();
            const qint64 la = r.integer(0);
            if (la != current) {
                current = la;
                seen.clear();
            }
            // One note piece per distinct name and value, in the order of the linkage's criteria.
            const QPair<QString, QString> pair{r.text(2), r.text(3)};
            if (seen.contains(pair))
                continue;
            seen.insert(pair);
            QString& note = w.notes[la];
            const QString piece = pair.first + a.noteNameValue + u' ' + pair.second;
            // The first piece of a linkage has no separator. With ":" after the name and ";" as
            // separator, Side/left and Axle/front become "Side: left; Axle: front".
            note = seen.size() == 1 ? piece : note + separator + u' ' + piece;
        }
    });
    return w;
}

void EbayVehicleWindow::install(Read&& w) {
    // A type another reader brought before stays as it came: every reader reads it alike.
    for (auto& [typ, car] : w.cars) {
        car.TypId = typ;
        if (!m_cars.contains(typ))
            m_cars.insert(typ, std::move(car));
    }
    // Must follow the loop above: an empty record inserted first would keep the real one out. With
    // it, car finds the type and does not look it up again.
    for (qint64 typ : std::as_const(w.newTypes))
        if (!m_cars.contains(typ)) {
            DataCars c;
            c.TypId = typ;
            m_cars.insert(typ, c);
        }
    m_links = std::move(w.links);
    m_notes = std::move(w.notes);
}

// A type missing from m_cars is read through records and stored, so the next call finds it. The
// reference points into m_cars; use it before a later insert.
const DataCars& EbayVehicleWindow::car(qint64 typId, EbayArticleRecords& records) {
    auto it = m_cars.constFind(typId);
    if (it == m_cars.constEnd()) {
        records.FillDataCars(typId, 0, 0);
        it = m_cars.insert(typId, records.dataCars());
    }
    return *it;
}

// A negative reader gets the extra entry at index MaxReaders, so TypesAsked needs MaxReaders + 1
// entries. Other numbers are clamped to 0 to MaxReaders - 1: were MaxReaders 4, reader 6 would
// share entry 3 with reader 3.
QSet<qint64>& EbayVehicleWindow::slot(TypesAsked& asked, int reader) {
    if (reader < 0)
        return asked[MaxReaders];
    return asked[size_t(qBound(0, reader, MaxReaders - 1))];
}
