#pragma once

#include "export/IdRangeLoader.h"

#include <QString>

#include <any>
#include <array>
#include <functional>
#include <map>
#include <vector>

class QWidget;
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
// Each exporter's own options come from its registry row's reader, kept here under its stem.
struct ExportRunOptions {
    std::array<bool, ExportItemCount> ticked{}; // CheckListBox1
    bool connected = false;                     // the catalogue connection is up
    int exportCountryId = 0;
    bool onlyListedCars = false;        // CheckBox135
    QString carListPath;                // Edit79
    bool onlyListedParts = false;       // CheckBox138
    QString partListPath;               // Edit80
    std::map<QString, std::any> tables; // each exporter's options, by stem

    bool isTicked(int item) const { return item >= 0 && item < ExportItemCount && ticked[size_t(item)]; }
    // The options read for that stem; defaults when none were read.
    template <class O> const O& tableOptions(const QString& stem) const {
        static const O defaults{};
        const auto it = tables.find(stem);
        const O* o = it == tables.end() ? nullptr : std::any_cast<O>(&it->second);
        return o ? *o : defaults;
    }
};

// One line of the run's table: the items it serves (4 and 5 share one call), its stem, the tag
// its escaped failures are logged with, the exporter, and the reader of its options from the
// window (called once when the run starts, for ticked items only).
struct ExportRunEntry {
    std::vector<int> items;
    QString stem;
    QString tag;
    std::function<void(const ExportRunOptions&, ExportContext&)> exporter;
    std::function<std::any(const QWidget& window)> read = {};

    bool serves(const ExportRunOptions& o) const {
        for (int item : items)
            if (o.isTicked(item))
                return true;
        return false;
    }
};

// The option page of type Page in the window (defined in export/pages/ExportPages.h).
template <class Page> const Page& exportPage(const QWidget& window);

// The export run of the start button, free of widgets: the page reads the options, and shows the
// outcome (Busy: nothing ran; a refusal by another run was told; NotConnected: the message was shown, the page switches to the
// settings page).
class ExportRun {
public:
    enum class Result { Done, NotConnected, Busy };

    ExportRun(ExportContext& ctx, FirstFieldQuery rangeQuery, std::vector<ExportRunEntry> entries = defaultEntries());

    // Unticks the id-list boxes and item 12 in the options when their lists do not load; the
    // page is told through selectionChanged before the exporters run.
    Result run(ExportRunOptions& options);

    // Each ticked entry's options, read from the window into options.tables.
    static void readTableOptions(const std::vector<ExportRunEntry>& entries, const QWidget& window,
                                 ExportRunOptions& options);

    std::function<void(const ExportRunOptions&)> selectionChanged;

    // The exporters that are built, in item order.
    static std::vector<ExportRunEntry> defaultEntries();
    static bool needsTypRange(const ExportRunOptions& o);
    static bool needsArtRange(const ExportRunOptions& o);

private:
    void loadIdLists(ExportRunOptions& options);
    void endRun();

    ExportContext& m_ctx;
    FirstFieldQuery m_rangeQuery;
    std::vector<ExportRunEntry> m_entries;
};
