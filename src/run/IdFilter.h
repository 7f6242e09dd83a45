#pragma once

#include <cstddef>
#include <vector>

// One id kind of the run's shared state: the export country's range (MinTYP_ID/MaxTYP_ID or
// MinART_ID/MaxART_ID) and the filter array of a loaded id list (Table_TYP_ID/HighTable_TYP_ID
// or Table_ART_ID/HighTable_ART_ID).
class IdFilter {
public:
    int min = 0; // 0 when the catalogue gave no value; kept between runs
    int max = 0;

    // One entry (false), high index 0: no list loaded.
    void reset();
    // max + 1 entries, all false; the high index becomes max.
    void prepare(int maxId);
    void mark(int id);

    int high() const { return m_high; }
    int size() const { return int(m_table.size()); }
    bool entry(int id) const { return id >= 0 && id < size() && m_table[std::size_t(id)]; }
    // A list is loaded when the high index is above 0.
    bool loaded() const { return m_high > 0; }
    // The exporters' test: an id is refused when it is not above the high index and its entry is
    // false; an id above the high index passes.
    bool refuses(long long id) const { return id <= m_high && !entry(int(id)); }

private:
    std::vector<bool> m_table = std::vector<bool>(1, false); // one bit per id: constant-time test
    int m_high = 0;
};

// The two kinds together. The application owns one set and hands it to the export run, the
// separate pictures and the shop-file builders, which reset and reload it for their own jobs;
// the ranges stay between runs.
struct IdFilters {
    IdFilter typ; // TYP_ID of TOF_TYPES
    IdFilter art; // ART_ID of TOF_ARTICLES

    void resetTables() {
        typ.reset();
        art.reset();
    }
};
