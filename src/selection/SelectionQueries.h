#pragma once

#include "selection/SelectionItem.h"

#include <QList>
#include <QString>

// The catalogue queries of the selection-list loaders, lines joined by CR as the catalogue got
// them, and the pure steps that turn their rows into list items.
namespace SelectionQueries {

enum class VehicleKind { All, Passenger, Commercial };

// Makers marked for the country that have a model of the kind marked for it.
QString vehicleBrands(int country, VehicleKind kind);

// The supplier ids that have articles, and the suppliers of those ids by brand.
QString articleSuppliers();
QString partBrands(const QList<qint64>& supplierIds);

// Product-group tree: the level-2 nodes with their parent's name (grouped form), the deepest
// level, the level-1 nodes and the nodes of level k with their parent (path form).
QString treeGrouped(int language);
QString treeDepth();
QString treeLevel1(int language);
QString treeLevel(int language, int level);

// Generic articles with their names, ascending GA_ID.
QString genericArticles(int language);

// One node of a tree level as its query delivers it.
struct TreeNode {
    qint64 id = 0;
    qint64 parent = 0;
    bool hasParent = false;
    QString name;
};

// The path form: every level-1 node as "[A]", then level by level each item whose id has
// children is replaced by one item per child, "[A][B]", directly where the parent stood. The
// children of one parent follow in reverse query order (the level query runs by descending
// STR_SORT). Each parent's children are taken once, by the last item with that id. Item texts
// are never parsed again, so a name holding brackets or tag text changes nothing.
QList<SelectionList::Item> replaceByChildren(const QList<SelectionList::Item>& items, const QList<TreeNode>& level);

QString groupedText(const QString& parentName, const QString& ownName);
QString pathText(const QString& parentPath, const QString& name);

// "name [GA_ID: n]" or, sorted by GA_ID, "[GA_ID: n] name".
QString genericArticleText(const QString& idText, const QString& name, bool sortById);
// A name as the loader keeps it: up to its first line break, blanks and control characters
// trimmed at both ends.
QString genericArticleName(const QString& name);
// Trim as the loaders' text functions do it: characters up to the blank off both ends.
QString trimControl(const QString& text);

} // namespace SelectionQueries
