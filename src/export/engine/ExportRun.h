#pragma once

#include "run/IdRangeLoader.h"

#include <QString>

#include <any>
#include <array>
#include <functional>
#include <map>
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
// Each table's own options are filled by its option page, kept here under the table's stem.
struct ExportRunOptions {
    std::array<bool, ExportItemCount> ticked{}; // CheckListBox1
    bool connected = false;                     // the catalogue connection is up
    int exportCountryId = 0;
    int exportLanguageId = 0;
    bool onlyListedCars = false;        // CheckBox135
    QString carListPath;                // Edit79
    bool onlyListedParts = false;       // CheckBox138
    QString partListPath;               // Edit80
    std::map<QString, std::any> tables; // each table's options, by stem
    std::map<QString, bool> switches;   // the boxes of the tables an item holds several of, by stem

    bool isTicked(int item) const { return item >= 0 && item < ExportItemCount && ticked[size_t(item)]; }
    template <class O> void setTable(const QString& stem, O o) { tables[stem] = std::move(o); }
    // The options filled for that stem; defaults when none were.
    template <class O> const O& tableOptions(const QString& stem) const {
        static const O defaults{};
        const auto it = tables.find(stem);
        const O* o = it == tables.end() ? nullptr : std::any_cast<O>(&it->second);
        return o ? *o : defaults;
    }
    void setSwitch(const QString& stem, bool on) { switches[stem] = on; }
    bool isSwitchedOn(const QString& stem) const {
        const auto it = switches.find(stem);
        return it != switches.end() && it->second;
    }
};

// One line of the run's table: the items it serves (4 and 5 share one call), its stem, the tag
// its escaped failures are logged with and the exporter. A table of an item that holds several
// (the additional data) runs only when its own box is on as well.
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
