#pragma once

#include "ebay/EbayArticleRecords.h"

#include <QHash>
#include <QList>
#include <QSet>
#include <QString>

#include <array>
#include <memory>
#include <utility>
#include <vector>

class CatalogueCursor;

// The vehicles of the per-part tables with compatibility (use for cars, group data), read per
// window of articles with a few queries rather than several per article: each article's vehicle
// types with the smallest linkage of the article on each, the notes of those linkages, and the
// vehicle texts of types not met before. Both tables read them alike, so their cells agree.
struct EbayVehicleLink {
    qint64 typId = 0;
    qint64 laId = 0; // the smallest linkage of the article on the type
};

// What a table asks of a window.
struct EbayVehicleRequest {
    int country = 0;
    QString makers;             // the ticked vehicle brands' ids, empty for every brand
    EbayArticleOptions article; // the language, the vehicle text and the note's separators
    bool notes = false;         // the linkages' notes
    bool cars = false;          // the vehicle texts of the types
};

class EbayVehicleWindow {
public:
    // What one window read.
    struct Read {
        QHash<qint64, QList<EbayVehicleLink>> links; // by article, types ascending
        QHash<qint64, QString> notes;                // by linkage
        QList<qint64> newTypes;                      // an empty record each, unless cars holds one
        std::vector<std::pair<qint64, DataCars>> cars;
    };

    // The types whose vehicle texts a reader asked for so far: with windows read side by side,
    // each reader asks for those it has not met; the last slot is the window thread's.
    static constexpr int MaxReaders = 16;
    using TypesAsked = std::array<QSet<qint64>, MaxReaders + 1>;

    // Ids in one look-up query; a window's look-ups take one query per list.
    static constexpr int IdsPerQuery = 1000;

    // The vehicle types of a list of articles with their linkages.
    static QString linksQuery(const EbayVehicleRequest& r, const QString& artIds);
    // The criteria of linkages, for their notes.
    static QString notesQuery(const EbayVehicleRequest& r, const QString& laIds);

    // Reads a window on the cursors (the vehicle texts on carCursor). Touches nothing but the
    // cursors, typesAsked and what it returns, so it may run beside the window before.
    static Read read(const EbayVehicleRequest& r, const QList<qint64>& ids, CatalogueCursor& cursor,
                     CatalogueCursor& carCursor, QSet<qint64>& typesAsked);

    // The window under way (its links and notes), the vehicle texts kept for the run.
    void install(Read&& w);
    QList<EbayVehicleLink> links(qint64 artId) const { return m_links.value(artId); }
    QString note(qint64 laId) const { return m_notes.value(laId); }
    // The vehicle text of a type: as its window read it, else what FillDataCars(type, 0, 0) gives.
    const DataCars& car(qint64 typId, EbayArticleRecords& records);

    // Shared with the reading threads; the slot of reader n, the window thread's for -1.
    std::shared_ptr<TypesAsked> typesAsked() const { return m_typesAsked; }
    static QSet<qint64>& slot(TypesAsked& asked, int reader);

private:
    QHash<qint64, QList<EbayVehicleLink>> m_links;
    QHash<qint64, QString> m_notes;
    QHash<qint64, DataCars> m_cars;
    std::shared_ptr<TypesAsked> m_typesAsked = std::make_shared<TypesAsked>();
};
