#pragma once

#include "catalogue/CatalogueSql.h"

#include <QStringList>

// The pieces the picture and document queries share (the pictures of a brand, the picture list of
// an article, the documents of a brand). Lines as the queries join them.
namespace PictureQuery {

// The picture's table number, data id and extension, the article's number and id, as the picture
// exports read them.
QStringList pictureColumns();
// From the pictures through their links to the articles, with their document types.
QStringList sources();
// The joins of the product-group and parts-group filters, each when it applies.
QStringList groupJoins(const CatalogueSql::InList& groups, const CatalogueSql::InList& partsGroups);
// Their conditions; country: its decimal text.
QStringList groupConditions(const CatalogueSql::InList& groups, const CatalogueSql::InList& partsGroups,
                            const QString& country);

} // namespace PictureQuery
