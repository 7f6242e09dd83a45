#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

class CatalogueCursor;

// An item of a drop-down or selection list of the eBay window: its text and catalogue id.
struct EbayListItem {
    QString text;
    qint64 id = 0;
    bool operator==(const EbayListItem&) const = default;
};

// The vehicle kinds of the car-brand list (RadioButton17, 18, 19).
enum class EbayCarKind { All, Passenger, Trucks };

// The catalogue reads of the window's language and region and of its four selection lists, in
// the window's language and region. Each runs on the result object it is given (EbayRecordset1)
// and throws CatalogueError when the catalogue fails.
namespace EbayCatalogueLists {

QString languageListSql(int language);
// Country groups (no currency) or countries.
QString regionListSql(int language, bool groups);
QString codePageSql(int language);
QString languageNameSql(int language);
QString regionNameSql(int language, int region);
QString carBrandsSql(int region, EbayCarKind kind);
QString partBrandsSql();
QString partsGroupsSql(int language);
QString tradeGroupsMainLevelSql(int language);
QString deepestLevelSql();
QString tradeGroupsLevelSql(int language, int level);

// Every language, named in the window's language, ordered by name.
QList<EbayListItem> languages(CatalogueCursor& rs, int language);
// "[GroupCounties] : " and the name for each country group, then "[Countries] : " and the name
// for each country.
QList<EbayListItem> regions(CatalogueCursor& rs, int language);
std::optional<QString> codePage(CatalogueCursor& rs, int language);
std::optional<QString> languageName(CatalogueCursor& rs, int language);
std::optional<QString> regionName(CatalogueCursor& rs, int language, int region);

// The four lists in the catalogue's order; the window's lists sort them by text.
QList<EbayListItem> carBrands(CatalogueCursor& rs, int region, EbayCarKind kind);
QList<EbayListItem> partBrands(CatalogueCursor& rs);
QList<EbayListItem> partsGroups(CatalogueCursor& rs, int language);
// With mainLevel, every level-2 node under its level-1 name ("[parent] node"); else every leaf
// of the tree with its full path ("[level 1][level 2]..."), a level-1 node without children as
// its own name.
QList<EbayListItem> tradeGroups(CatalogueCursor& rs, int language, bool mainLevel);

// The catalogue's criterion names in the window's language (the title criteria drop-down).
QString criteriaNamesSql(int language);
QStringList criteriaNames(CatalogueCursor& rs, int language);

// The font character set of a code page (ApplyEbayCodePage): 255 for a text not in the table.
int fontCharset(const QString& codePage);
// The controls of the window that show catalogue texts or texts typed for the tables.
const QStringList& fontControls();

} // namespace EbayCatalogueLists
