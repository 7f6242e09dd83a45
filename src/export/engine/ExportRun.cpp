/*
 * Runs the ticked exports one after another as a single guarded run. It refuses to start without a
 * connection or while another run holds the program folder, then marks the run as running, locks
 * the choices, reads the id ranges, loads the id lists and calls each entry that serves the
 * options. Failures are logged with the tag of the step under way, and normal and failed runs
 * alike pass through the same settling of files and endRun. The stop flag in the run control is
 * shared with the exporters, so one of them can end the whole sequence.
 */
#include "export/engine/ExportRun.h"

#include "export/engine/ExportContext.h"
#include "platform/PartFiles.h"
#include "platform/ProgramFolderLock.h"
#include "platform/Prompter.h"
#include "run/Clock.h"
#include "run/ExportError.h"
#include "run/ExportLog.h"
#include "run/ExportText.h"
#include "run/FileOps.h"
#include "run/IdFilter.h"
#include "run/IdListFile.h"
#include "run/Progress.h"
#include "run/RunControl.h"

#include <memory>

namespace {
// clang-format off
const char* const ItemTexts[ExportItemCount] = {
    "TableBrands",
    "TableCars",
    "MainTableParts",
    "TablePartsCrossReference",
    "TableTreeProductGroup",
    "TableLinkGroupsCarsAndParts",
    "LinkedTableParts",
    "LinkedTableCars",
    "TableUsedPartsForCars",
    "ExportImages",
    "TableSpecificationsParts",
    "ExportAdditional",
    "EXPORT ONLY SPECIFIED CARS AND PARTS [additional filter]",
};
// clang-format on

bool anyTicked(const ExportRunOptions& o, std::initializer_list<int> items) {
    for (int i : items)
        if (o.isTicked(i))
            return true;
    return false;
}
} // namespace

// The item number is the index into ItemTexts, so the order of that array must follow the item
// constants; a number outside it gives an empty string.
QString exportItemText(int item) {
    return item >= 0 && item < ExportItemCount ? QString::fromLatin1(ItemTexts[item]) : QString();
}

// Builds one entry out of several modes, of which the first whose chosen() accepts the options is
// used, so the order of modes matters when more than one would match. The list sits behind a
// shared pointer because both lambdas, and any copies of the entry, need it after this function
// returns. With no mode chosen the exporter does nothing and the tag is that of the first mode.
ExportRunEntry modeExporter(std::vector<int> items, const QString& stem, std::vector<ExportMode> modes) {
    auto shared = std::make_shared<const std::vector<ExportMode>>(std::move(modes));
    auto chosen = [shared](const ExportRunOptions& o) -> const ExportMode* {
        for (const ExportMode& m : *shared)
            if (m.chosen(o))
                return &m;
        return nullptr;
    };
    ExportRunEntry e;
    e.items = std::move(items);
    e.stem = stem;
    e.tag = shared->empty() ? QString() : shared->front().tag;
    e.exporter = [chosen](const ExportRunOptions& o, ExportContext& ctx) {
        if (const ExportMode* m = chosen(o))
            m->run(o, ctx);
    };
    e.tagFor = [chosen, tag = e.tag](const ExportRunOptions& o) {
        const ExportMode* m = chosen(o);
        return m ? m->tag : tag;
    };
    return e;
}

// The additional filter counts here even if loadIdLists unticks it later, because the ranges are
// read before the lists.
bool ExportRun::needsTypRange(const ExportRunOptions& o) {
    return anyTicked(
        o, {ItemOnlySpecified, ItemLinkedTableCars, ItemTableCars, ItemTableUsedPartsForCars, ItemExportAdditional});
}

bool ExportRun::needsArtRange(const ExportRunOptions& o) {
    return anyTicked(o, {ItemOnlySpecified, ItemMainTableParts, ItemTablePartsCrossReference, ItemLinkedTableParts,
                         ItemTableUsedPartsForCars, ItemTableSpecificationsParts, ItemExportAdditional});
}

ExportRun::ExportRun(ExportContext& ctx, FirstFieldQuery rangeQuery, std::vector<ExportRunEntry> entries)
    : m_ctx(ctx), m_rangeQuery(std::move(rangeQuery)), m_entries(std::move(entries)) {}

ExportRun::Result ExportRun::run(ExportRunOptions& options) {
    if (!options.connected) {
        m_ctx.prompter.message(pickText(m_ctx.windowLanguage(), QStringLiteral("Нет подключения к базе запчастей !"),
                                        QStringLiteral("No connection to the database of spare parts !")));
        return Result::NotConnected;
    }
    if (m_ctx.run.running())
        return Result::Busy;
    // Another run here, or another copy of the program writing this program folder's temporary files.
    ExclusiveRun guard(QStringLiteral("export"), m_ctx.programFolder);
    // The guard is a local of run(), so the lock is held until the function returns, after endRun
    // has reset the state.
    if (!guard.active()) {
        m_ctx.prompter.message(ExclusiveRun::refusedText(m_ctx.windowLanguage()), Prompter::Kind::Warning);
        return Result::Busy;
    }
    // A stop request left set from before would make the loop below skip every entry.
    m_ctx.run.setStopRequested(false);
    m_ctx.run.setRunning(true);
    m_ctx.log.clear();
    // What killed copies of the table parts left in the export folder.
    static const QRegularExpression Parts(QStringLiteral(".+_[0-9]+\\.csv"));
    // The log was cleared just above, so these lines survive into the new run's log. The pattern
    // fits a name like "Cars_12.csv" but not "Cars.csv".
    logRemovedLeftovers(m_ctx.log, m_ctx.clock.now(), m_ctx.windowLanguage(),
                        PartFiles::removeLeftovers(exportFolderFrom(m_ctx.exportFolder), false, Parts));
    m_ctx.run.lockChoices(true);

    // Names the step under way for the catch blocks, so it must be changed before each new step
    // begins, not after.
    QString tag = QStringLiteral("SpeedButton3Click");
    try {
        if (needsTypRange(options))
            GetLengthTable_TYP_ID({m_ctx.log, m_ctx.clock, m_ctx.run, m_ctx.ids}, options.exportCountryId, m_rangeQuery);
        if (needsArtRange(options))
            GetLengthTable_ART_ID({m_ctx.log, m_ctx.clock, m_ctx.run, m_ctx.ids}, options.exportCountryId, m_rangeQuery);
        m_ctx.ids.resetTables();

        tag = QStringLiteral("Error initializing the initial data");
        loadIdLists(options);

        // After a stop request the remaining entries are passed over one by one, without resetting
        // the progress or calling their exporters.
        for (const ExportRunEntry& entry : m_entries) {
            if (!entry.serves(options) || m_ctx.run.stopRequested())
                continue;
            // Each table starts from the idle look: one that refuses its start shows its message
            // over that, not over the last rows of the table before it.
            m_ctx.progress.reset();
            tag = entry.tagOf(options);
            entry.exporter(options, m_ctx);
        }
    } catch (const std::exception& e) {
        // A failure no exporter handled (a connection that cannot open, a list file that cannot
        // be read, memory): logged, and the run ends in order.
        m_ctx.log.append(failureLine(e));
        m_ctx.log.append(QStringLiteral("   [error:") + tag +
                         QStringLiteral("] Unknown error. The exit of the export process."));
    } catch (...) {
        m_ctx.log.append(QStringLiteral("   [error:") + tag +
                         QStringLiteral("] Unknown error. The exit of the export process."));
    }
    // Parts of a table that ended early reach their names too before the run is over; what a
    // failure still holds back has no one left to ask.
    m_ctx.files.settle([this] { m_ctx.run.processEvents(); });
    m_ctx.files.answer(false);
    endRun();
    return Result::Done;
}

// Changes the caller's options to match what could be loaded. If only the car list was asked for
// and its file fails, onlyListedCars becomes false, neither list is left, the filter item is
// unticked and selectionChanged is told. If the part list did load, the item stays ticked and the
// run filters by parts alone. After a stop request nothing is loaded and the flags keep their
// values.
void ExportRun::loadIdLists(ExportRunOptions& options) {
    const bool before[3] = {options.onlyListedCars, options.onlyListedParts, options.isTicked(ItemOnlySpecified)};
    if (!m_ctx.run.stopRequested() && options.isTicked(ItemOnlySpecified)) {
        if (options.onlyListedCars && !IdListFile::load(options.carListPath, m_ctx.ids.typ, m_ctx.log))
            options.onlyListedCars = false;
        if (options.onlyListedParts && !IdListFile::load(options.partListPath, m_ctx.ids.art, m_ctx.log))
            options.onlyListedParts = false;
    }
    if (!options.onlyListedCars && !options.onlyListedParts)
        options.ticked[ItemOnlySpecified] = false;
    // The callback is optional and is called only for a real difference from the values saved on
    // entry.
    const bool changed = before[0] != options.onlyListedCars || before[1] != options.onlyListedParts ||
                         before[2] != options.isTicked(ItemOnlySpecified);
    if (changed && selectionChanged)
        selectionChanged(options);
}

// Must come after the last exporter and the settling of files, since it clears the stop request
// they may still test and unlocks the choices.
void ExportRun::endRun() {
    m_ctx.run.setStopRequested(false);
    m_ctx.run.setRunning(false);
    m_ctx.run.lockChoices(false);
    m_ctx.progress.reset();
}
