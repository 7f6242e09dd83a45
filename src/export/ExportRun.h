#pragma once

#include "export/IdRangeLoader.h"
#include "export/TableBrands.h"

#include <QString>

#include <array>
#include <functional>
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
// Each exporter adds its own options here as it is wired.
struct ExportRunOptions {
    std::array<bool, ExportItemCount> ticked{}; // CheckListBox1
    bool connected = false;                     // the catalogue connection is up
    int exportCountryId = 0;
    bool onlyListedCars = false;  // CheckBox135
    QString carListPath;          // Edit79
    bool onlyListedParts = false; // CheckBox138
    QString partListPath;         // Edit80
    BrandsOptions brands;         // page TableBrands

    bool isTicked(int item) const { return item >= 0 && item < ExportItemCount && ticked[size_t(item)]; }
};

// One line of the run's table: the items it serves (4 and 5 share one call), its stem, the tag
// its escaped failures are logged with, and the exporter.
struct ExportRunEntry {
    std::vector<int> items;
    QString stem;
    QString tag;
    std::function<void(const ExportRunOptions&, ExportContext&)> exporter;
};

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
