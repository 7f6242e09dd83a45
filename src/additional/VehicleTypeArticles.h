#pragma once

#include "catalogue/CatalogueSql.h"
#include "export/engine/ExportTableFile.h"
#include "export/engine/TableExport.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <vector>

class FileOps;

// "ExportAddition_TYPID_ARTID": the distinct articles linked to every vehicle type of the ticked
// makers, then "ListArtIdWhichUse_for_TYPID_ARTID.txt", the list of every article used, in the
// form the id-list filters read.
struct TypArtOptions {
    QString rowsPerPart;                         // Edit35, raw
    QList<SeriesItem> makers;                    // TntCheckListBox5, MFA_ID: one walk per ticked maker
    bool passenger = false;                      // RadioButton27
    bool commercial = false;                     // RadioButton28
    bool onlySelectedBrands = false;             // CheckBox44
    QList<CatalogueSql::SelectionItem> brands;   // TntCheckListBox7, SUP_ID
    bool onlySelectedNodes = false;              // CheckBox45
    QList<CatalogueSql::SelectionItem> nodes;    // TntCheckListBox6, STR_ID
    bool onlySelectedGenerics = false;           // CheckBox75
    QList<CatalogueSql::SelectionItem> generics; // TntCheckListBox24, GA_ID
    int country = 0;
};

extern const char* const UsedArticlesFileName; // "ListArtIdWhichUse_for_TYPID_ARTID.txt"

ExportTableFile::Table typArtTable();
// The articles of one vehicle type, narrowed by the lists in force.
QString typArtArticlesQuery(const TypArtOptions& o, qint64 typId);

// The articles handed to the table, one flag per ART_ID from 0 to MaxART_ID.
class UsedArticles {
public:
    explicit UsedArticles(int maxArtId) : m_used(std::size_t(qMax(0, maxArtId)) + 1, false) {}
    // Ids outside 0..MaxART_ID and text that is no integer mark nothing.
    void mark(const QString& artId);
    bool any() const;
    // Every marked id from 1 up, one decimal id per line, each ended by CR LF.
    QByteArray listText() const;

private:
    std::vector<bool> m_used;
};

// Writes the list into the folder beside the table, replacing an earlier one whole; nothing when
// no article was marked (an earlier list stays). Throws ExportError when it cannot be written.
void writeUsedArticles(const UsedArticles& used, const QString& folder, FileOps& files, const QString& tempFolder);

// The ticked makers, their vehicle types, the articles of each type; the list of the articles
// used goes beside the table when it ends.
const TableExport<TypArtOptions>& typArtExport();
inline constexpr TableKey<TypArtOptions> TypeArticlesKey{"ExportAddition_TYPID_ARTID"};
void ExportAddition_TYPID_ARTID(const TypArtOptions& o, ExportContext& ctx);
