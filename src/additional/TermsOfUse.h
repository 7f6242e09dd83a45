#pragma once

#include "catalogue/CatalogueSql.h"
#include "export/engine/ExportTableFile.h"
#include "export/engine/TableExport.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <functional>

class CatalogueCursor;
class CellLook;

// "ExportAddition_TERMSOFUSE": every article of the ticked part brands beside every vehicle type it
// fits, with the terms of use of that linkage in one cell, or ("ExportAddition_TERMSOFUSECRI") one
// row per term with its name and value in cells of their own.
struct TermsOfUseOptions {
    QString rowsPerPart;                         // Edit36, raw
    bool separateColumns = false;                // CheckBox124
    bool withBrandAndCode = false;               // CheckBox174
    QList<SeriesItem> brands;                    // TntCheckListBox10, SUP_ID: one walk per ticked brand
    bool onlySelectedNodes = false;              // CheckBox48
    QList<CatalogueSql::SelectionItem> nodes;    // TntCheckListBox9, STR_ID
    bool onlySelectedGenerics = false;           // CheckBox76
    QList<CatalogueSql::SelectionItem> generics; // TntCheckListBox25, GA_ID
    bool onlySelectedMakers = false;             // CheckBox51
    QList<CatalogueSql::SelectionItem> makers;   // TntCheckListBox8, MFA_ID
    bool passenger = false;                      // RadioButton30
    bool commercial = false;                     // RadioButton31
    int language = 0;
    int country = 0;
};

// The terms of use of a linkage: the trimmed "<name>[=>]<value>" lines joined by LF, or with raw
// set every row as read, each ended by CR LF.
using LinkageTerms = std::function<QString(qint64 laId, bool raw)>;
// The terms read from the catalogue through the cursor.
LinkageTerms catalogueLinkageTerms(CatalogueCursor& cursor, int language, int country);

ExportTableFile::Table termsOfUseTable(const TermsOfUseOptions& o);
QByteArray termsOfUseHeader(const TermsOfUseOptions& o);
// The articles of one part brand: ARTID, BRAND, CODEPART.
QString termsArticlesQuery(const TermsOfUseOptions& o, qint64 supId);
// The vehicle types and linkages of one article: LAT_TYP_ID, LAT_LA_ID, ordered by linkage.
QString termsLinkagesQuery(const TermsOfUseOptions& o, qint64 artId);

// The cells before the vehicle type: the article id, then with the brand and code option the
// brand, the normalised number and the number as stored.
QByteArray termsArticleCells(const TermsOfUseOptions& o, const QString& artId, const QString& brand,
                             const QString& number, const QByteArray& opener);
// The one-cell form: the terms text as a criteria cell in the given look.
QByteArray termsOneCellRow(const QByteArray& articleCells, const QString& typId, const QString& terms,
                           const CellLook& look);
// The separate-columns form: one row per term line, the name and the value quoted apart.
QList<QByteArray> termsColumnRows(const QByteArray& articleCells, const QString& typId, const QString& rawTerms);

// The ticked part brands, their articles, the vehicle types of each article's linkages, with the
// terms read through the function.
TableExport<TermsOfUseOptions> linkageTermsExport(LinkageTerms terms);
inline constexpr TableKey<TermsOfUseOptions> TermsOfUseKey{"ExportAddition_TERMSOFUSE"};
void ExportAddition_ARTIDTYPID_TERMSOFUSE(const TermsOfUseOptions& o, ExportContext& ctx, const LinkageTerms& terms);
