#pragma once

#include "catalogue/CatalogueSql.h"
#include "export/CellBytes.h"
#include "export/engine/ExportRun.h"
#include "export/engine/ExportTableFile.h"
#include "export/engine/TableExport.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <functional>
#include <optional>

class CatalogueQuery;
class CatalogueRow;
class IdFilter;

// Options of the "TablePartsCrossReference" page, read once when the run starts.
struct CrossReferenceOptions {
    QString rowsPerPart;                            // Edit4, raw
    bool split = false;                             // RadioButton4 (RadioButton3: one table)
    bool userNumbers = false;                       // CheckBox9
    bool originalNumbers = false;                   // CheckBox10
    bool nonOriginalNumbers = false;                // CheckBox11
    bool lookUpArticle = false;                     // CheckBox43
    bool partName = false;                          // CheckBox165
    bool onlyBrands = false;                        // CheckBox24
    QList<CatalogueSql::SelectionItem> brands;      // CheckListBox10 (SUP_ID)
    bool onlyGroups = false;                        // CheckBox26
    QList<CatalogueSql::SelectionItem> groups;      // CheckListBox11 (STR_ID)
    bool onlyPartsGroups = false;                   // CheckBox68
    QList<CatalogueSql::SelectionItem> partsGroups; // TntCheckListBox18 (GA_ID)
    int country = 0;                                // export country and language as the run starts
    int language = 0;
};

// The series of the table: the one table, or one per kind of number in the split form.
enum class CrossSeries { All, User, Original, NonOriginal, None };

// Split form with no kind ticked: the table is left out without a word.
bool crossReferenceSkipped(const CrossReferenceOptions& o);
// The series the chosen form writes, in the order their parts are cut and finished.
QList<CrossSeries> crossReferenceSeries(const CrossReferenceOptions& o);
// Stem, header, texts and temporary file of one series.
ExportTableFile::Table crossReferenceTable(const CrossReferenceOptions& o, CrossSeries series);

constexpr int CrossReferenceWindowWidth = 200;

// The numbers of the export country's articles with ARL_ART_ID in [lower, upper], sorted by
// article, kind and brand of the number. Fields by position: article id, search number, the
// number's brand, kind, the article's brand, brand id of the number, displayed number, and
// the part name when asked.
QString crossReferenceQuery(const CrossReferenceOptions& o, int country, int language, qint64 lower, qint64 upper);

// The articles of the export country whose own number is a given non-original number of the
// same brand: two parameters, the search number (text) and the brand id.
QString crossReferenceLookUpQuery(int country);

// Finds the article carrying a non-original number as its own, one prepared query reused for
// every number. Gives the first id found as text, or "" when there is none.
class CrossReferenceLookUp {
public:
    CrossReferenceLookUp(CatalogueQuery& query, int country);
    QByteArray find(const QString& searchNumber, const QString& brandId);

private:
    CatalogueQuery& m_query;
    QString m_sql;
    bool m_prepared = false;
};

// The numbers of a window, line by line: a number of kind '1' becomes the article's main number
// and is not written; the other numbers of an article that has one become rows of their series.
// Rows are built from the reader's bytes into one buffer reused from row to row.
class CrossReferenceLines {
public:
    using LookUp = std::function<QByteArray(const QString& searchNumber, const QString& brandId)>;

    struct Row {
        CrossSeries series = CrossSeries::None; // None: the line writes nothing in this form
        QByteArray bytes;                       // shares the buffer: let go of it before the next line
    };
    enum class Line {
        Blank,    // passed over entirely
        Filtered, // refused by the article list: passed over entirely
        Read      // stop test and progress follow, whether a row came or not
    };

    // equalsOpener is CheckBox106, read anew for every row.
    CrossReferenceLines(const CrossReferenceOptions& o, std::function<bool()> equalsOpener, LookUp lookUp);

    // A new window forgets the main number.
    void startWindow();
    // Takes one line; row is set when the line gives one. Building the row may throw (the look-up).
    Line take(const CatalogueRow& r, std::optional<Row>& row, const IdFilter* articleFilter);
    // The article id of the last line taken, for the key of its row; made again only when the
    // article changes.
    const QString& articleId() const;

private:
    void build(CrossSeries series, const QByteArrayView* f);

    const CrossReferenceOptions& m_o;
    std::function<bool()> m_equalsOpener;
    LookUp m_lookUp;
    QByteArray m_mainArticle; // MA
    QByteArray m_mainNumber;  // M
    QByteArray m_lineArticle;
    QByteArray m_row;
    mutable FieldText m_key;
};

// The cross references: windows over ART_ID, the article list on the first field, only written
// rows counted; one table, or the split form's three series, each row routed to its kind's. The
// look-ups of non-original numbers run on a query of their own beside the windows' result.
const TableExport<CrossReferenceOptions>& crossReferenceExport();
inline constexpr TableKey<CrossReferenceOptions> TablePartsCrossReferenceKey{"TablePartsCrossReference"};
void ExportTablePartsCrossReference(const CrossReferenceOptions& o, ExportContext& ctx);
