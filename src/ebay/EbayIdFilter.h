#pragma once

#include <QString>

#include <vector>

class CatalogueCursor;
class Clock;
class RunLog;

// A filter of listed ids (EbayKTypeFilter by TYP_ID, EbayArtIdFilter by ART_ID), independent of
// the export run's. On exactly while high() is above 0; a record passes when the filter is off or
// its id is at most high() and listed.
class EbayIdFilter {
public:
    qint64 high() const { return m_high; }
    bool passes(qint64 id) const;
    void clear() {
        m_high = 0;
        m_listed.clear();
    }

    // Where a filter takes its file and its highest id from.
    struct Kind {
        const char* maxQuery;   // "SELECT max(TYP_ID) as MaxTypID FROM TOF_TYPES"
        const char* maxField;   // "MaxTypID"
        const char* logSubject; // "File-filter for types of cars ["
    };
    static const Kind KType;
    static const Kind ArtId;

    // Rebuilds the filter at the start of a table: off unless use is set; the highest id from the
    // catalogue on rs; then one decimal id a line from the file. A missing file or one without a
    // usable line logs its line and leaves the filter off. A file that exists but cannot be read
    // throws ExportError (the table run ends); so does a failed query (CatalogueError).
    void load(const Kind& kind, bool use, const QString& path, CatalogueCursor& rs, RunLog& log, const Clock& clock);

private:
    // Catalogue ids run past 32 bits; the listed ids are kept sorted rather than as a flag per id
    // up to the highest, which would not fit in memory for such catalogues.
    qint64 m_high = 0;
    std::vector<qint64> m_listed;
};

// The window's two filters (LoadKTypeFilter, LoadArtIdFilter fill them).
struct EbayFilters {
    EbayIdFilter kType;
    EbayIdFilter artId;
};
