// ebaygroupbench <tof.dsn> [country, default 1] [--brand SUP_ID] [--readers N] [--runs N] [--keep DIR] [--cars]
//                [--all]
// Writes the eBay window's group data table with the k-type compatibility cell (notes on, at most
// 100 vehicles) for the part brand with the most articles in the country, then the use-for-cars
// table in its XML form on the same brand with the same vehicle options, both through the real
// tables and driver. Prints the times, their ratio and how many articles' compatibility cells are
// the same in both files (they must all be), then has the sqlite3 shell write the group table's
// article query of the (first) brand as CSV. --cars writes car-data entries instead of k-types;
// --all takes every part brand of the country.
#include "../support/EbayBench.h"
#include "ebay/EbayTableGroupData.h"
#include "ebay/EbayTableUsedParts.h"

#include <QCoreApplication>
#include <QHash>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <functional>

namespace {

const char* const Tool = "ebaygroupbench";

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
Timed timedRun(const EbayBench::Args& args, const QString& folder,
               const std::function<EbayRunOutcome(const EbayCommonOptions&, EbayRunServices&)>& table) {
    QDir().mkpath(folder);
    EbayBench::Run run(Tool, args);
    Timed t;
    QElapsedTimer wall;
    wall.start();
    const double cpu = EbayBench::cpuSeconds();
    run.catalogue.open(args.connectionString);
    EbayRunServices s = run.services();
    t.out = table(EbayCommonOptions{folder, 0}, s);
    t.seconds = wall.elapsed() / 1000.0;
    t.cpu = EbayBench::cpuSeconds() - cpu;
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
                static_cast<long long>(t.out.lines), t.seconds, t.cpu, t.seconds > 0 ? t.out.lines / t.seconds : 0.0,
                t.out.files);
    std::fflush(stdout);
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QStringList argList = app.arguments();
    const bool carData = argList.removeAll(QStringLiteral("--cars")) > 0;
    const std::optional<EbayBench::Args> args =
        EbayBench::parseArgs(argList, "ebaygroupbench <tof.dsn> [country] [--brand SUP_ID] [--readers N] [--runs N] "
                                      "[--keep DIR] [--cars] [--all]");
    if (!args)
        return 2;
    const int c = args->at(0, QStringLiteral("1")).toInt();
    const int language = 4;
    const int readers = args->readers;
    const int runs = args->runs;

    // The brand with the most articles, or with --all every brand, the biggest first.
    QList<EbayBrand> brands;
    qint64 articles = 0;
    try {
        brands = EbayBench::partBrands(*args, c, &articles);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s: %s\n", Tool, e.what());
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
            uses << timedRun(*args, useFolder, [&](const EbayCommonOptions& common, EbayRunServices& s) {
                return EbayTableUsedParts::run(u, common, s);
            });
            groups << timedRun(*args, groupFolder, [&](const EbayCommonOptions& common, EbayRunServices& s) {
                return EbayTableGroupData::run(g, common, s);
            });
            bares << timedRun(*args, dir.path() + QStringLiteral("/bare"),
                              [&](const EbayCommonOptions& common, EbayRunServices& s) {
                                  return EbayTableGroupData::run(bare, common, s);
                              });
        }
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s: %s\n", Tool, e.what());
        return 1;
    }
    const Timed group = median(groups), use = median(uses);
    report("use-for-cars table", use);
    report("group data table", group);
    report("group data table without vehicles", median(bares));
    if (group.out.end != EbayRunOutcome::End::Finished || use.out.end != EbayRunOutcome::End::Finished) {
        std::fprintf(stderr, "%s: %s / %s\n", Tool, qPrintable(group.out.message), qPrintable(use.out.message));
        return 1;
    }
    std::printf("group / use-for-cars: %.2f (wall), %.2f (cpu); peak %.0f MiB\n",
                use.seconds > 0 ? group.seconds / use.seconds : 0.0, use.cpu > 0 ? group.cpu / use.cpu : 0.0,
                EbayBench::peakMiB());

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
    if (!args->keep.isEmpty())
        for (const QString& folder : {groupFolder, useFolder})
            EbayBench::folderBytes(folder, args->keep);
    // The shell on the group table's article query of the first brand, beside the table's figures.
    if (!EbayBench::shell(Tool, "the group table's article query", args->database,
                          EbayTableGroupData::query(g, brands.first()), dir.path()))
        return 1;
    return differ == 0 ? 0 : 1;
}
