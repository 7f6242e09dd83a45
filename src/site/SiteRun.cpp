/*
 * Runs a whole site build: prepares the log, filters, folders and assets, builds the ticked car
 * brands one after another, then writes the home page. GenerateSite drives it and turns a stop, a
 * site error or a catalogue error into End::Ended. The brand build gets this object and reports
 * through its steps, where the log may be rotated and the user may stop the run. A stop travels as
 * an Ended exception, so the code between needs no return checks. The options are the run's own
 * copy, which prepare changes when an id list cannot be loaded.
 */
#include "site/SiteRun.h"

#include "catalogue/CatalogueError.h"
#include "platform/Prompter.h"
#include "run/Clock.h"
#include "run/ExportError.h"
#include "run/ExportText.h"
#include "run/FileOps.h"
#include "run/IdFilter.h"
#include "run/IdListFile.h"
#include "run/IdRangeLoader.h"
#include "run/RunControl.h"
#include "run/StopQuestion.h"
#include "site/SiteBrandBuild.h"
#include "site/SiteHomePage.h"
#include "site/SiteLog.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

// The count is looked at only at a step, so a saved part can be longer than this.
constexpr int RotationLines = 30000;

QString say(const SiteContext& ctx, const char* russian, const char* english) {
    return pickText(ctx.language, QString::fromUtf8(russian), QString::fromUtf8(english));
}

bool anyTicked(const QList<SiteListItem>& items) {
    for (const SiteListItem& i : items)
        if (i.ticked)
            return true;
    return false;
}

// The range loaders as a build runs them: a failing load would ask the export run to stop, but the
// build goes on with the ranges it has; their waits let the run window take its messages.
class RangeRunControl : public RunControl {
public:
    explicit RangeRunControl(RunStop& stop) : m_stop(stop) {}
    bool stopRequested() const override { return false; }
    void setStopRequested(bool) override {}
    bool running() const override { return true; }
    void setRunning(bool) override {}
    void lockChoices(bool) override {}
    void processEvents() override { m_stop.processEvents(); }

private:
    RunStop& m_stop;
};

void loadIdRanges(SiteContext& ctx) {
    RangeRunControl control(ctx.host);
    const IdRangeRun run{ctx.ranges.log, ctx.clock, control, ctx.ids};
    GetLengthTable_TYP_ID(run, ctx.ranges.exportCountryId, ctx.ranges.query);
    GetLengthTable_ART_ID(run, ctx.ranges.exportCountryId, ctx.ranges.query);
}

} // namespace

bool loadSiteIdList(SiteContext& ctx, const QString& path, IdFilter& filter) {
    return IdListFile::load(path, filter, {[&ctx](const QString& line) { ctx.log.append(line); }, QString(), true});
}

SiteRun::SiteRun(SiteContext& ctx, SiteOptions options) : m_ctx(ctx), m_o(std::move(options)) {}

// Defined here because destroying the brand build needs its complete type, which this file
// includes.
SiteRun::~SiteRun() = default;

SiteRun::End SiteRun::GenerateSite() {
    // Stays Ended unless brandLoop returns normally, so a refused preparation, a stop and an error
    // all count as not completed.
    End end = End::Ended;
    try {
        if (prepare()) {
            brandLoop();
            end = End::Completed;
        }
    } catch (const Ended&) {
    } catch (const SiteError& e) {
        failed(e.message());
    } catch (const CatalogueError& e) {
        // A connection to the catalogue that does not open (too few descriptors left) ends the
        // build as a failure, saying why.
        m_ctx.log.append(QStringLiteral("     ") + failureLine(e));
        failed(say(m_ctx, "Не удалось прочитать каталог : ", "The catalogue could not be read : ") + failureMessage(e));
    }
    // The working lists go however the build ended, and so do the pages staged for a step that
    // did not come.
    m_brand.reset();
    if (end != End::Completed)
        RemoveStagedSitePages(m_tree);
    return end;
}

void SiteRun::failed(const QString& message) {
    m_ctx.log.append(QStringLiteral("   [error:GenerateSite] ") + message);
    m_ctx.prompter.message(message, Prompter::Kind::Error);
}

// Sets up the log and the filters, checks the choices, and only then creates folders and copies
// assets, so a refused build leaves the site folder untouched. False means that the brands must
// not be started.
bool SiteRun::prepare() {
    SiteLog& log = m_ctx.siteLog;
    log.setPart(1);
    log.clear();
    m_ctx.host.processEvents();
    m_tree.site = siteFolderOf(m_o.siteFolder);

    loadIdRanges(m_ctx);
    m_ctx.ids.resetTables();
    // Taken before the loads, which may switch the options off; the two blank lines then follow
    // even when both lists failed.
    const bool lists = m_o.onlyListedCars || m_o.onlyListedParts;
    // A list that does not load does not end the build. Its filter is dropped from this run's
    // options and the host is told to untick it: true stands for the car list, false for the parts
    // list.
    if (m_o.onlyListedCars && !loadSiteIdList(m_ctx, m_o.carListPath, m_ctx.ids.typ)) {
        m_o.onlyListedCars = false;
        m_ctx.host.untickIdList(true);
    }
    if (m_o.onlyListedParts && !loadSiteIdList(m_ctx, m_o.partListPath, m_ctx.ids.art)) {
        m_o.onlyListedParts = false;
        m_ctx.host.untickIdList(false);
    }
    if (lists) {
        log.append(QStringLiteral("  "));
        log.append(QStringLiteral("  "));
    }

    if (!anyTicked(m_o.carBrands)) {
        m_ctx.prompter.message(say(m_ctx, "Нет выбранных брендов автомобилей !", "Not selected brands car !"));
        return false;
    }
    if (!anyTicked(m_o.partBrands)) {
        m_ctx.prompter.message(say(m_ctx, "Нет выбранных брендов запчастей !", "Not selected brands spare part !"));
        return false;
    }
    if (!anyTicked(m_o.groups)) {
        m_ctx.prompter.message(say(m_ctx, "Нет выбранных товарных категорий !", "Not selected product categories !"));
        return false;
    }
    if (m_o.homePageName.trimmed().isEmpty()) {
        m_ctx.prompter.message(say(m_ctx, "Не указано название начальной страницы !",
                                   "The name of the home page is not specified !"));
        return false;
    }

    log.append(logDateTimeText(m_ctx.clock.now()));
    if (!MakeSiteFolders(m_ctx, m_tree))
        return false;
    // Pages a killed build left half-written or staged; nothing else of the folder is touched.
    logRemovedLeftovers(log, m_ctx.clock.now(), m_ctx.language, RemoveStagedSitePages(m_tree), m_tree.build());
    log.append(QStringLiteral(" "));
    m_ctx.host.processEvents();
    // The head base must exist before the assets are copied, as the copy takes it, and the page
    // texts need it later.
    m_head = siteHeadBase(m_o.language, m_o.charset);
    logSiteHead(m_ctx, m_head, m_ctx.clock.now());
    return CopySiteAssets(m_ctx, m_tree, m_o,
                          {SitePageKind::Home, SitePageKind::Models, SitePageKind::Types, SitePageKind::Parts}, m_head);
}

// Announces a step in the log and on the host before checking for a stop, so the step's title is
// already the current row when the question comes up or the log is rotated.
void SiteRun::openStep(const QString& brand, const QString& title, bool blankLine) {
    if (blankLine)
        m_ctx.log.append(QStringLiteral(" "));
    m_ctx.log.append(logDateTimeText(m_ctx.clock.now()) + QStringLiteral("   ") + title);
    m_ctx.siteLog.selectLast();
    m_ctx.host.showStep(QLatin1Char('[') + brand + QStringLiteral("]: ") + title);
    m_ctx.host.processEvents();
    check();
}

// Turns a wish to stop into an exception that unwinds through the brand build up to GenerateSite,
// where the clean-up is done.
void SiteRun::check() {
    if (CheckSiteRunStep())
        throw Ended{};
}

void SiteRun::brandLoop() {
    m_brand = std::make_unique<SiteBrandBuild>(*this, m_ctx);
    m_ctx.host.setStopFlag(1);
    m_ctx.host.setProgress(0);
    m_ctx.host.setProgressMaximum(int(m_o.carBrands.size()));
    for (int i = 0; i < m_o.carBrands.size(); ++i) {
        const SiteListItem& item = m_o.carBrands[i];
        if (!item.ticked)
            continue;
        // Progress follows the position in the full list, unticked brands included: with ten
        // brands and ticks at 0 and 7 it goes from 0 to 7, out of 10.
        m_ctx.host.setProgress(i);
        m_ctx.log.append(QStringLiteral(" "));
        m_ctx.log.append(QStringLiteral("----------------------------------------- brand car [") + item.text +
                         QStringLiteral("] -----------------------------------------"));
        m_brand->build(item);
    }

    SiteLog& log = m_ctx.siteLog;
    log.append(QStringLiteral("  "));
    log.append(logDateTimeText(m_ctx.clock.now()) + QStringLiteral("   CREATE AND OPEN HOME PAGE TO VIEW"));
    SiteHomePage::write(m_ctx, m_o);
    log.append(logDateTimeText(m_ctx.clock.now()) +
               QStringLiteral("   -------------------------- END ------------------------"));
    log.selectLast();
    m_ctx.host.processEvents();
    // A stop accepted even here ends the run as Ended, although the home page step is over.
    check();
    m_ctx.host.setStopFlag(0);
    m_brand.reset();
    m_ctx.host.setProgress(0);
}

bool SiteRun::CheckSiteRunStep() {
    // With the limit at 30000, the line count must reach 30001 before a part is saved. This comes
    // before the stop question, so a full log is dealt with even when the run then ends.
    if (m_ctx.siteLog.count() > m_rotateAbove)
        rotateLog();
    m_ctx.host.showWorkingSet();
    return AskStopRun(m_ctx, StopAsker::SiteBuild, m_ctx.language);
}

void SiteRun::rotateLog() {
    SiteLog& log = m_ctx.siteLog;
    const int part = log.part();
    QStringList lines = log.lines();
    // Part 1 has no file before it. Part 2 starts by naming "LogCreatorSite_1.txt", so the files
    // can be read as a chain.
    if (part != 1)
        lines = SiteLogFile::partHeader(part) + lines;
    // An empty log folder stays empty, which leaves a bare file name in the working directory.
    const QString folder = m_ctx.logFolder.isEmpty() ? QString() : siteFolderOf(m_ctx.logFolder);
    const QString path = folder + SiteLogFile::name(part);
    QString why;
    if (!SiteLogFile::save(path, lines, &why)) {
        // The lines stay in the log; the next try waits for another full part.
        log.append(QStringLiteral("   [error:CheckSiteRunStep] Cannot save the log file [") + path +
                   QStringLiteral("] : ") + why);
        // A failure at 30001 lines adds the error line, so the next try comes above 60002 rather
        // than at each following step.
        m_rotateAbove = log.count() + RotationLines;
        return;
    }
    // Cleared only after the save succeeded, so no line is lost. The part number then grows, so
    // that the next save takes a new file name.
    log.clear();
    log.setPart(part + 1);
    m_rotateAbove = RotationLines;
}
