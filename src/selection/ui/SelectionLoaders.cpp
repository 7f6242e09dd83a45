#include "selection/ui/SelectionLoaders.h"

#include "catalogue/CatalogueDataSet.h"
#include "catalogue/CatalogueError.h"
#include "catalogue/CatalogueQuery.h"
#include "platform/Prompter.h"
#include "selection/ui/SelectionList.h"

#include <QListWidget>

#include <memory>

using namespace SelectionQueries;

namespace SelectionLoaders {

QString notConnectedText(WindowLanguage lang) {
    return pickText(lang, QStringLiteral("Нет подключения к базе запчастей !"),
                    QStringLiteral("No connection to the database of spare parts !"));
}

namespace {

bool checkConnected(const SelectionServices& s) {
    if (s.connected && s.connected() && s.dataSet)
        return true;
    s.prompter->message(notConnectedText(s.windowLanguage ? s.windowLanguage() : WindowLanguage::English));
    return false;
}

// "<class> : <message>" CR "<what failed>", the same in both window languages.
void queryFailed(const SelectionServices& s, const QString& className, const QString& message, const char* what) {
    s.prompter->message(className + QStringLiteral(" : ") + message + QLatin1Char('\r') + QLatin1String(what));
}

// A failure no loader step guards: shown with its own text only.
void unguardedFailure(const SelectionServices& s, const QString& message) {
    s.prompter->message(message, Prompter::Kind::Error);
}

int integerField(const CatalogueDataSet& ds, int index) {
    bool ok = false;
    const CatalogueField f = ds.field(index);
    const qint64 v = f.asInteger(&ok);
    if (!ok)
        throw CatalogueError(QStringLiteral("'%1' is not a valid integer value").arg(f.asString()), ds.commandText());
    return int(v);
}

QString textField(const CatalogueDataSet& ds, int index) {
    return SelectionList::catalogueText(ds.field(index).asString());
}

// Runs a command on the shared data set: closed first, as every user of it does.
void run(CatalogueDataSet& ds, const QString& sql) {
    ds.close();
    ds.setCommandText(sql);
    ds.open();
}

void replaceItems(QListWidget& list, const QList<SelectionList::Item>& items) {
    SelectionList::clear(&list);
    SelectionList::addItems(&list, items);
}

} // namespace

void loadVehicleBrands(QListWidget& list, VehicleKind kind, const SelectionServices& s) {
    static const char* const what = "Error generate a list of brands cars.";
    SelectionList::clear(&list);
    if (!checkConnected(s))
        return;
    CatalogueDataSet& ds = *s.dataSet;
    try {
        run(ds, vehicleBrands(s.exportCountryId(), kind));
    } catch (const CatalogueError& e) {
        queryFailed(s, e.className(), e.message(), what);
        ds.close();
        return;
    }
    QList<SelectionList::Item> items;
    try {
        for (ds.first(); !ds.eof(); ds.next())
            items.append({textField(ds, 1), integerField(ds, 0)});
    } catch (const CatalogueError& e) {
        unguardedFailure(s, e.message()); // the items read so far stay
    }
    SelectionList::addItems(&list, items);
}

void loadPartBrands(QListWidget& list, const SelectionServices& s) {
    static const char* const what = "Error generate a list of brands parts.";
    SelectionList::clear(&list);
    if (!checkConnected(s))
        return;
    CatalogueDataSet& ds = *s.dataSet;
    try {
        run(ds, articleSuppliers());
        // Ids go into the second query as numbers; a NULL supplier id cannot match a supplier.
        QList<qint64> ids;
        for (ds.first(); !ds.eof(); ds.next()) {
            bool ok = false;
            const qint64 id = ds.field(0).asInteger(&ok);
            if (ok)
                ids << id;
        }
        ds.close();
        // The catalogue's engine refuses an empty IN list; SQLite would quietly return nothing.
        if (ids.isEmpty())
            throw CatalogueError(QStringLiteral("The catalogue holds no articles: empty supplier list"),
                                 partBrands(ids));
        run(ds, partBrands(ids));
    } catch (const CatalogueError& e) {
        queryFailed(s, e.className(), e.message(), what);
        ds.close();
        return;
    }
    QList<SelectionList::Item> items;
    try {
        for (ds.first(); !ds.eof(); ds.next())
            items.append({textField(ds, 0), integerField(ds, 1)});
    } catch (const CatalogueError& e) {
        unguardedFailure(s, e.message());
    }
    SelectionList::addItems(&list, items);
}

void loadProductGroups(QListWidget& list, bool grouped, const SelectionServices& s) {
    static const char* const what = "Error generate a list of commodity groups.";
    SelectionList::clear(&list);
    if (!checkConnected(s))
        return;
    CatalogueDataSet& ds = *s.dataSet;
    const int language = s.exportLanguageId();
    try {
        if (grouped) {
            SelectionList::setSorted(&list, true);
            run(ds, treeGrouped(language));
            for (ds.first(); !ds.eof(); ds.next())
                SelectionList::addItem(&list, groupedText(textField(ds, 1), textField(ds, 2)), integerField(ds, 0));
            return;
        }
        // Path form: level 1, then each level replaces its parents by their children; the list
        // shows the state after each finished level, then sorts once at the end.
        SelectionList::setSorted(&list, false);
        ds.close();
        ds.setCommandText(treeDepth());
        ds.open();
        int depth = 0;
        try {
            ds.first();
            depth = int(ds.field(0).asInteger());
        } catch (const CatalogueError&) {
            depth = 0; // an unreadable depth leaves the level-1 items only
        }
        run(ds, treeLevel1(language));
        QList<SelectionList::Item> items;
        for (ds.first(); !ds.eof(); ds.next())
            items.append({QLatin1Char('[') + textField(ds, 1) + QLatin1Char(']'), integerField(ds, 0)});
        replaceItems(list, items);
        for (int k = 2; k <= depth; ++k) {
            run(ds, treeLevel(language, k));
            QList<TreeNode> level;
            for (ds.first(); !ds.eof(); ds.next()) {
                TreeNode n;
                n.id = integerField(ds, 0);
                n.parent = ds.field(1).asInteger(&n.hasParent);
                n.name = textField(ds, 2);
                level.append(n);
            }
            items = replaceByChildren(items, level);
            replaceItems(list, items);
        }
        SelectionList::setSorted(&list, true);
    } catch (const CatalogueError& e) {
        queryFailed(s, e.className(), e.message(), what);
        ds.close();
    }
}

void loadGenericArticles(QListWidget& list, bool sortById, const SelectionServices& s) {
    static const char* const what = "Error generate a list of groups parts.";
    SelectionList::clear(&list);
    if (!checkConnected(s))
        return;
    // A connection of its own for this run; failing to open it is not the query's failure.
    std::unique_ptr<CatalogueQuery> query;
    try {
        query = std::make_unique<CatalogueQuery>(s.dataSet->connectionString());
    } catch (const CatalogueError& e) {
        unguardedFailure(s, e.message());
        return;
    }
    QList<QStringList> rows;
    try {
        query->open(genericArticles(s.exportLanguageId()));
        if (!query->isEmpty())
            rows = query->readAll(); // every row: the list must offer every generic article
    } catch (const CatalogueError& e) {
        queryFailed(s, e.className(), e.message(), what);
        return;
    }
    query.reset();
    SelectionList::setSorted(&list, !sortById);
    QList<SelectionList::Item> items;
    items.reserve(rows.size());
    for (const QStringList& row : rows) {
        const QString idText = trimControl(row.value(0));
        bool ok = false;
        const int id = idText.toInt(&ok);
        if (!ok)
            continue; // skipped silently, as a line without an id
        const QString name = genericArticleName(SelectionList::catalogueText(row.value(1)));
        items.append({genericArticleText(idText, name, sortById), id});
    }
    SelectionList::addItems(&list, items);
}

} // namespace SelectionLoaders
