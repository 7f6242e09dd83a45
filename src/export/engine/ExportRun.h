#pragma once

#include "export/engine/TableKey.h"
#include "run/IdRangeLoader.h"

#include <QString>

#include <any>
#include <array>
#include <functional>
#include <map>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <vector>

struct ExportContext;

// The items of the table list CheckListBox1, in their fixed order.
enum ExportItem {
    ItemTableBrands = 0,
    ItemTableCars,
    ItemMainTableParts,
    ItemTablePartsCrossReference,
    ItemTableTreeProductGroup,
    ItemTableLinkGroupsCarsAndParts,
    ItemLinkedTableParts,
    ItemLinkedTableCars,
    ItemTableUsedPartsForCars,
    ItemExportImages,
    ItemTableSpecificationsParts,
    ItemExportAdditional,
    ItemOnlySpecified, // no exporter: switches the id filter on
    ExportItemCount
};
QString exportItemText(int item);

// What the run reads from the window once, at its start (those controls are locked meanwhile).
// Each table's own options are filled by its option page, kept here under the table's key.
struct ExportRunOptions {
    std::array<bool, ExportItemCount> ticked{}; // CheckListBox1
    bool connected = false;                     // the catalogue connection is up
    int exportCountryId = 0;
    int exportLanguageId = 0;
    bool onlyListedCars = false;        // CheckBox135
    QString carListPath;                // Edit79
    bool onlyListedParts = false;       // CheckBox138
    QString partListPath;               // Edit80
    std::map<QString, bool> switches;   // the boxes of the tables an item holds several of, by stem

    bool isTicked(int item) const { return item >= 0 && item < ExportItemCount && ticked[size_t(item)]; }
    // Only of the key's own type: a reader giving another table's options does not compile.
    template <class O> void setTable(const TableKey<O>& key, std::type_identity_t<O> o) {
        m_tables[key.text()] = std::move(o);
    }
    // The options filled under that key. None filled, or another type under the same stem, is a
    // fault of the program that a table run on its defaults would hide: it throws, and the run
    // logs it and ends.
    template <class O> const O& tableOptions(const TableKey<O>& key) const {
        const auto it = m_tables.find(key.text());
        if (it == m_tables.end())
            throw std::logic_error("no options were filled for the table " + std::string(key.stem));
        const O* o = std::any_cast<O>(&it->second);
        if (!o)
            throw std::logic_error("the options filled for the table " + std::string(key.stem) +
                                   " are of another type");
        return *o;
    }
    bool hasTable(const QString& stem) const { return m_tables.count(stem) != 0; }
    size_t tableCount() const { return m_tables.size(); }
    void setSwitch(const QString& stem, bool on) { switches[stem] = on; }
    bool isSwitchedOn(const QString& stem) const {
        const auto it = switches.find(stem);
        return it != switches.end() && it->second;
    }

private:
    std::map<QString, std::any> m_tables; // each table's options, by its key's stem
};

// One line of the run's table: the items it serves (4 and 5 share one call), its stem (the stem of
// its options' key), the tag its escaped failures are logged with and the exporter. A table of an
// item that holds several (the additional data) runs only when its own box is on as well.
struct ExportRunEntry {
    std::vector<int> items;
    QString stem;
    QString tag;
    std::function<void(const ExportRunOptions&, ExportContext&)> exporter;
    bool switched = false;
    // The tag of the table the options chose, where the item runs one of several (a mode).
    std::function<QString(const ExportRunOptions&)> tagFor = {};

    QString tagOf(const ExportRunOptions& o) const { return tagFor ? tagFor(o) : tag; }

    bool serves(const ExportRunOptions& o) const {
        if (switched && !o.isSwitchedOn(stem))
            return false;
        for (int item : items)
            if (o.isTicked(item))
                return true;
        return false;
    }
};

// One of the tables an item runs, chosen by its page's options.
struct ExportMode {
    QString tag;
    std::function<bool(const ExportRunOptions&)> chosen;
    std::function<void(const ExportRunOptions&, ExportContext&)> run;
};
// The one entry of such an item: the first mode chosen runs, and its tag marks escaped failures.
ExportRunEntry modeExporter(std::vector<int> items, const QString& stem, std::vector<ExportMode> modes);

// The export run of the start button, free of widgets: the page reads the options, and shows the
// outcome (Busy: nothing ran; a refusal by another run was told; NotConnected: the message was shown, the page switches
// to the settings page).
class ExportRun {
public:
    enum class Result { Done, NotConnected, Busy };

    // entries: the tables of the run in their order (the program's registry, or a test's own).
    ExportRun(ExportContext& ctx, FirstFieldQuery rangeQuery, std::vector<ExportRunEntry> entries);

    // Unticks the id-list boxes and item 12 in the options when their lists do not load; the
    // page is told through selectionChanged before the exporters run.
    Result run(ExportRunOptions& options);

    std::function<void(const ExportRunOptions&)> selectionChanged;

    static bool needsTypRange(const ExportRunOptions& o);
    static bool needsArtRange(const ExportRunOptions& o);

private:
    void loadIdLists(ExportRunOptions& options);
    void endRun();

    ExportContext& m_ctx;
    FirstFieldQuery m_rangeQuery;
    std::vector<ExportRunEntry> m_entries;
};
