// ebaygroupbench <tof.dsn> [country, default 1] [--brand SUP_ID] [--readers N] [--runs N] [--keep DIR] [--cars]
//                [--all]
// Writes the eBay window's group data table with the k-type compatibility cell (notes on, at most
// 100 vehicles) for the part brand with the most articles in the country, then the use-for-cars
// table in its XML form on the same brand with the same vehicle options, both through the real
// tables and driver. Prints the times, their ratio and how many articles' compatibility cells are
// the same in both files (they must all be). --cars writes car-data entries instead of k-types;
// --all takes every part brand of the country.
#include "../support/DsnValue.h"
#include "catalogue/CatalogueQuery.h"
#include "catalogue/CatalogueRow.h"
#include "catalogue/CatalogueSql.h"
#include "ebay/EbayArticleRecords.h"
#include "ebay/EbayCatalogue.h"
#include "ebay/EbayLog.h"
#include "ebay/EbayPrices.h"
#include "ebay/EbayReferenceData.h"
#include "ebay/EbayTableGroupData.h"
#include "ebay/EbayTableUsedParts.h"
#include "export/engine/Clock.h"
#include "platform/Prompter.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QHash>
#include <QTemporaryDir>

#include <sys/resource.h>

#include <algorithm>
#include <cstdio>
#include <functional>

namespace {

double cpuSeconds() {
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return double(u.ru_utime.tv_sec + u.ru_stime.tv_sec) + (u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e6;
}

long peakMiB() {
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return u.ru_maxrss / 1024;
}

class QuietPrompter : public Prompter {
public:
    Answer ask(const QString& text, Buttons, Kind kind, const QString&) override {
        if (kind == Kind::Error || kind == Kind::Warning)
            std::fprintf(stderr, "ebaygroupbench: %s\n", qPrintable(text));
        return Answer::No;
    }
};

class NoDisplay : public EbayRunDisplay {
public:
    void showProgress(int) override {}
    void hideProgress() override {}
    void processEvents() override {}
    bool stopRequested() const override { return false; }
    void setStopRequested(bool) override {}
    void setRunning(bool) override {}
};

EbayArticleOptions articleOptions(int country, int language) {
    EbayArticleOptions a;
    a.language = language;
    a.country = country;
    a.noteNameValue = QStringLiteral(" | ");
    a.templateCarRows = QStringLiteral("100");
    return a;
}

struct Timed {
    EbayRunOutcome out;
    double seconds = 0;
    double cpu = 0;
};

// One table run on a fresh connection; its files go to folder.
Timed timedRun(const QString& cs, int readers, const QString& folder,
               const std::function<EbayRunOutcome(const EbayCommonOptions&, EbayRunServices&)>& run) {
    QDir().mkpath(folder);
    EbayCatalogue catalogue(
        EbayCatalogue::ownSession([readers] { return EbayCatalogue::ReaderSettings{readers, 0}; }));
    EbayLog log;
    EbayExportRunning running;
    EbayFilters filters;
    QuietPrompter prompter;
    SystemClock clock;
    NoDisplay display;
    EbayReferenceData reference;
    EbayPrices prices;
    EbayArticleRecords records(catalogue, reference, prices);
    Timed t;
    QElapsedTimer wall;
    wall.start();
    const double cpu = cpuSeconds();
    catalogue.open(cs);
    EbayRunServices s{catalogue, log, running, filters, prompter, clock, display, {}, reference, prices, records};
    t.out = run(EbayCommonOptions{folder, 0}, s);
    t.seconds = wall.elapsed() / 1000.0;
    t.cpu = cpuSeconds() - cpu;
    return t;
}

// The compatibility cell of each article in a folder's files: the text from the first cell that
// opens the list to the end of the line ("" for an article without one).
QHash<qint64, QByteArray> cells(const QString& folder) {
    QHash<qint64, QByteArray> out;
    for (const QFileInfo& fi : QDir(folder).entryInfoList(QDir::Files, QDir::Name)) {
        QFile f(fi.filePath());
        if (!f.open(QIODevice::ReadOnly))
            continue;
        // Lines end in CR LF; a line feed alone stays inside a cell (the notes' separator).
        const QList<QByteArray> lines = f.readAll().split('\r');
        for (qsizetype i = 1; i < lines.size(); ++i) {
            const QByteArray line = lines[i].startsWith('\n') ? lines[i].mid(1) : lines[i];
            if (line.isEmpty())
                continue;
            QByteArray id = line.left(line.indexOf(';'));
            id.replace("\"", "");
            const qsizetype at = line.indexOf(";\"<ItemCompatibilityList>");
            out.insert(id.toLongLong(), at < 0 ? QByteArray() : line.mid(at + 1));
        }
    }
    return out;
}

// The run of the median wall time (the upper middle of an even count).
Timed median(QList<Timed> runs) {
    std::sort(runs.begin(), runs.end(), [](const Timed& a, const Timed& b) { return a.seconds < b.seconds; });
    return runs.at(runs.size() / 2);
}

void report(const char* what, const Timed& t) {
    std::printf("%-34s %9lld lines %8.2f s (cpu %.2f s) %9.0f lines/s  %d files\n", what,
                static_cast<long long>(t.out.lines), t.seconds, t.cpu,
                t.seconds > 0 ? t.out.lines / t.seconds : 0.0, t.out.files);
    std::fflush(stdout);
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QStringList args = app.arguments();
    const QString keep = takeOption(args, QStringLiteral("--keep"));
    const int readers = takeOption(args, QStringLiteral("--readers")).toInt();
    const QString brandOption = takeOption(args, QStringLiteral("--brand"));
    const bool carData = args.removeAll(QStringLiteral("--cars")) > 0;
    const bool allBrands = args.removeAll(QStringLiteral("--all")) > 0;
    const int runs = std::max(1, takeOption(args, QStringLiteral("--runs")).toInt());
    if (args.size() < 2) {
        std::fprintf(stderr, "usage: ebaygroupbench <tof.dsn> [country] [--brand SUP_ID] [--readers N] [--runs N] "
                             "[--keep DIR] [--cars] [--all]\n");
        return 2;
    }
    const QString cs = dsnConnectionString(args[1]);
    const int c = args.size() > 2 ? args[2].toInt() : 1;
    const int language = 4;

    // The brand with the most articles, or with --all every brand, the biggest first.
    QList<EbayBrand> brands;
    qint64 articles = 0;
    try {
        CatalogueQuery q(cs);
        q.open(QStringLiteral("SELECT ART_SUP_ID, COUNT(*) AS N FROM TOF_ARTICLES WHERE ") +
               CatalogueSql::CountryTest(QStringLiteral("ART_CTM"), c) +
               (brandOption.isEmpty()
                    ? QString()
                    : QStringLiteral(" AND ART_SUP_ID = ") + QString::number(brandOption.toLongLong())) +
               QStringLiteral(" GROUP BY ART_SUP_ID ORDER BY N DESC"));
        if (q.eof()) {
            std::fprintf(stderr, "ebaygroupbench: no article in country %d\n", c);
            return 1;
        }
        for (; !q.eof() && (allBrands || brands.isEmpty()); q.next()) {
            brands.append(EbayBrand{q.row().integer(0), {}});
            articles += q.row().integer(1);
        }
        q.close();
        for (EbayBrand& b : brands) {
            q.open(QStringLiteral("SELECT SUP_BRAND FROM TOF_SUPPLIERS WHERE SUP_ID = ") + QString::number(b.id));
            b.caption = q.eof() ? QString::number(b.id) : q.text(0);
            q.close();
        }
    } catch (const std::exception& e) {
        std::fprintf(stderr, "ebaygroupbench: %s\n", e.what());
        return 1;
    }
    std::printf("%lld part brand(s) from %lld (%s), %lld articles, country %d, language %d, readers %d, %s entries\n",
                static_cast<long long>(brands.size()), static_cast<long long>(brands.first().id),
                qPrintable(brands.first().caption), static_cast<long long>(articles), c, language, readers,
                carData ? "car-data" : "k-type");
    std::fflush(stdout);

    const QString list = QStringLiteral("ItemCompatibilityList");
    EbayGroupOptions g;
    g.selection.country = c;
    g.selection.brands = brands;
    g.lineLimit = QStringLiteral("10000000");
    g.filePerBrand = false;
    g.article = articleOptions(c, language);
    g.language = language;
    g.title.order = {QStringLiteral("NAMEOFPARTS")};
    g.cars = true;
    g.kTypeEntries = !carData;
    g.carModel = g.carNote = carData;
    g.cap = QStringLiteral("100");
    g.kTypeListName = g.carListName = list;
    g.makeName = QStringLiteral("Make");
    g.modelName = QStringLiteral("Model");
    g.skuHeader = QStringLiteral("SKU");
    g.titleHeader = QStringLiteral("Title");
    g.fitmentsHeader = QStringLiteral("Fitments");

    EbayUsedPartsOptions u;
    u.selection = g.selection;
    u.lineLimit = g.lineLimit;
    u.article = g.article;
    u.title.order = g.title.order;
    u.carCap = g.cap;
    u.kTypeBlock = u.vehicleBlock = list;
    u.vehicles = carData;
    u.kTypeForm = u.vehicleForm = EbayUsedPartsOptions::Form::Xml;
    u.model = u.noteField = carData;
    u.makeHeader = g.makeName;
    u.modelHeader = g.modelName;
    u.skuHeader = g.skuHeader;
    u.fitmentsHeader = g.fitmentsHeader;

    QTemporaryDir dir;
    const QString groupFolder = dir.path() + QStringLiteral("/group");
    const QString useFolder = dir.path() + QStringLiteral("/use");
    // The tables alternate, use-for-cars first, and each figure is the median of its runs: the
    // first run of a process also pays for reading the catalogue file into the system's cache.
    EbayGroupOptions bare = g; // the group table's own part: its title record and row, no vehicles
    bare.cars = false;
    QList<Timed> groups, uses, bares;
    try {
        for (int run = 0; run < runs; ++run) {
            uses << timedRun(cs, readers, useFolder, [&](const EbayCommonOptions& common, EbayRunServices& s) {
                return EbayTableUsedParts::run(u, common, s);
            });
            groups << timedRun(cs, readers, groupFolder, [&](const EbayCommonOptions& common, EbayRunServices& s) {
                return EbayTableGroupData::run(g, common, s);
            });
            bares << timedRun(cs, readers, dir.path() + QStringLiteral("/bare"),
                              [&](const EbayCommonOptions& common, EbayRunServices& s) {
                                  return EbayTableGroupData::run(bare, common, s);
                              });
        }
    } catch (const std::exception& e) {
        std::fprintf(stderr, "ebaygroupbench: %s\n", e.what());
        return 1;
    }
    const Timed group = median(groups), use = median(uses);
    report("use-for-cars table", use);
    report("group data table", group);
    report("group data table without vehicles", median(bares));
    if (group.out.end != EbayRunOutcome::End::Finished || use.out.end != EbayRunOutcome::End::Finished) {
        std::fprintf(stderr, "ebaygroupbench: %s / %s\n", qPrintable(group.out.message), qPrintable(use.out.message));
        return 1;
    }
    std::printf("group / use-for-cars: %.2f (wall), %.2f (cpu); peak %ld MiB\n",
                use.seconds > 0 ? group.seconds / use.seconds : 0.0, use.cpu > 0 ? group.cpu / use.cpu : 0.0,
                peakMiB());

    const QHash<qint64, QByteArray> a = cells(groupFolder);
    const QHash<qint64, QByteArray> b = cells(useFolder);
    qint64 same = 0, differ = 0, withVehicles = 0;
    for (auto it = a.constBegin(); it != a.constEnd(); ++it) {
        const QByteArray other = b.value(it.key());
        if (other == *it) {
            ++same;
            withVehicles += it->isEmpty() ? 0 : 1;
        } else {
            if (differ++ < 3)
                std::printf("differs: article %lld\n", static_cast<long long>(it.key()));
        }
    }
    std::printf("compatibility cells: %lld articles, %lld the same (%lld with vehicles), %lld differ\n",
                static_cast<long long>(a.size()), static_cast<long long>(same), static_cast<long long>(withVehicles),
                static_cast<long long>(differ));
    if (!keep.isEmpty())
        for (const QString& folder : {groupFolder, useFolder})
            for (const QFileInfo& fi : QDir(folder).entryInfoList(QDir::Files)) {
                QDir().mkpath(keep);
                QFile::remove(keep + u'/' + fi.fileName());
                QFile::copy(fi.filePath(), keep + u'/' + fi.fileName());
            }
    return differ == 0 ? 0 : 1;
}
