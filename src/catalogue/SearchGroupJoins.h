#pragma once

#include <QString>
#include <QStringList>

namespace CatalogueSql {

// The joins from a generic-article column to the search tree, for a condition on
// TOF_SEARCH_TREE.STR_ID (the ticked product groups): two lines, each opened by indent.
QStringList SearchGroupJoins(const QString& gaColumn, const QString& indent = QStringLiteral("      "));

} // namespace CatalogueSql
