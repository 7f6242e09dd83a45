/*
 * Builds the SQL for the window's choice lists and reads the results into lists of text and id.
 * The functions ending in Sql only compose text; their counterparts run it on the cursor they are
 * given, mostly through items for whole lists and firstText for single values. A cursor is reused
 * from query to query, so each result is read out before the next one is opened. The trade groups
 * take more work: their tree is read level by level and flattened into bracketed paths. Two fixed
 * tables for the window's fonts close the code.
 */
#include "ebay/EbayCatalogueLists.h"

#include "catalogue/CatalogueCursor.h"
#include "catalogue/CatalogueRow.h"
#include "common/TextHelpers.h"
#include "ebay/EbayArticleRecordParts.h"
#include "run/ExportText.h"

#include <QHash>

namespace EbayCatalogueLists {

namespace {

using EbayRecordParts::n;

QString lines(std::initializer_list<QString> parts) {
    QStringList l(parts);
    return l.join(QLatin1Char('\r'));
}

// Yields a scalar subquery for use as a select column. idColumn names a column of the outer query,
// so the name is looked up for each outer row; it goes into the SQL as it stands and has to be a
// column name, not a value.
QString designationOf(int language, const char* idColumn) {
    return QStringLiteral(" (SELECT TOF_DES_TEXTS.TEX_TEXT FROM TOF_DES_TEXTS JOIN TOF_DESIGNATIONS ON "
                          "(TOF_DES_TEXTS.TEX_ID=TOF_DESIGNATIONS.DES_TEX_ID) WHERE (TOF_DESIGNATIONS.DES_LNG_ID = ") +
           n(language) + QStringLiteral(") AND (TOF_DESIGNATIONS.DES_ID=") + QString::fromLatin1(idColumn) +
           QStringLiteral("))");
}

// Does the same with numbered table aliases, and takes the designation id as any SQL expression,
// here the column of the outer search tree row.
QString treeDesignation(int language, const QString& desId) {
    return QStringLiteral(" (SELECT TOF_DES_TEXTS1.TEX_TEXT FROM TOF_DES_TEXTS TOF_DES_TEXTS1 JOIN TOF_DESIGNATIONS "
                          "TOF_DESIGNATIONS1 ON ((TOF_DES_TEXTS1.TEX_ID=TOF_DESIGNATIONS1.DES_TEX_ID) AND "
                          "((TOF_DESIGNATIONS1.DES_LNG_ID=") +
           n(language) + QStringLiteral(")) AND (TOF_DESIGNATIONS1.DES_ID = ") + desId + QStringLiteral(")))");
}

// Finds the column by name on every call, so the aliases in the SQL and the names passed here must
// agree.
QString field(const CatalogueRow& row, const char* name) {
    return row.text(row.column(name));
}

qint64 id(const CatalogueRow& row, const char* name) {
    return row.integer(row.column(name));
}

// Every row as text and id.
QList<EbayListItem> items(CatalogueCursor& rs, const QString& sql, const char* text, const char* idField,
                          const QString& prefix = {}, const QString& suffix = {}) {
    // Keeps the order of the query and its duplicates of text, since only the id tells entries
    // apart.
    QList<EbayListItem> out;
    rs.open(sql);
    for (; !rs.atEnd(); rs.next()) {
        const CatalogueRow& row = rs.row();
        const qint64 value = id(row, idField);
        QString t = prefix + field(row, text);
        // A null suffix, the default, means none. The id is put into the suffix before joining, so
        // a "%1" inside a catalogue text is left alone.
        if (!suffix.isNull())
            t += suffix.arg(value);
        out.append({t, value});
    }
    return out;
}

// No row gives nullopt, which keeps a missing entry apart from one whose text is empty.
std::optional<QString> firstText(CatalogueCursor& rs, const QString& sql, const char* name) {
    rs.open(sql);
    if (rs.atEnd())
        return std::nullopt;
    return field(rs.row(), name);
}

} // namespace

QString languageListSql(int language) {
    return lines({QStringLiteral("SELECT DISTINCT "), QStringLiteral(" LNG_ID as T1, "),
                  designationOf(language, "TOF_LANGUAGES.LNG_DES_ID") + QStringLiteral(" as T2"),
                  QStringLiteral(" FROM TOF_LANGUAGES"), QStringLiteral(" ORDER BY T2")});
}

// The currency code divides the table in two: entries without one are the groups, entries with one
// the countries. Every entry therefore falls into exactly one of the two lists.
QString regionListSql(int language, bool groups) {
    return lines({QStringLiteral("SELECT DISTINCT "), QStringLiteral(" COU_ID as T1, "),
                  designationOf(language, "TOF_COUNTRIES.COU_DES_ID") + QStringLiteral(" as T2"),
                  QStringLiteral(" FROM TOF_COUNTRIES"),
                  groups ? QStringLiteral(" WHERE (COU_CURRENCY_CODE IS NULL) ORDER BY T2")
                         : QStringLiteral(" WHERE (TOF_COUNTRIES.COU_CURRENCY_CODE IS NOT NULL) ORDER BY T2")});
}

QString codePageSql(int language) {
    return QStringLiteral("SELECT LNG_CODEPAGE FROM TOF_LANGUAGES WHERE LNG_ID = ") + n(language);
}

QString languageNameSql(int language) {
    return lines({QStringLiteral("SELECT DISTINCT "),
                  designationOf(language, "TOF_LANGUAGES.LNG_DES_ID") + QStringLiteral(" as LangName"),
                  QStringLiteral(" FROM TOF_LANGUAGES"), QStringLiteral(" WHERE (LNG_ID = ") + n(language) + u')'});
}

QString regionNameSql(int language, int region) {
    return lines({QStringLiteral("SELECT DISTINCT "),
                  designationOf(language, "TOF_COUNTRIES.COU_DES_ID") + QStringLiteral(" as CountreName"),
                  QStringLiteral(" FROM TOF_COUNTRIES"), QStringLiteral(" WHERE (COU_ID = ") + n(region) + u')'});
}

// Two conditions are joined: the region's position in the CTM field must be 1, and the
// manufacturer must be flagged for the kind. PC columns serve passenger cars, CV columns trucks.
QString carBrandsSql(int region, EbayCarKind kind) {
    const QString r = n(region);
    QString where;
    QString type;
    switch (kind) {
    // Both alternatives are wrapped in outer brackets because type adds an AND after them; without
    // the brackets the AND would bind to the second alternative only.
    case EbayCarKind::All:
        where = QStringLiteral(" WHERE ((MFA_CV_CTM SUBRANGE(") + r +
                QStringLiteral(" CAST INTEGER) =1) OR (MFA_PC_CTM SUBRANGE(") + r +
                QStringLiteral(" CAST INTEGER) =1))");
        type = QStringLiteral(" AND ((MFA_PC_MFC=1) OR (MFA_CV_MFC=1))");
        break;
    case EbayCarKind::Passenger:
        where = QStringLiteral(" WHERE (MFA_PC_CTM SUBRANGE(") + r + QStringLiteral(" CAST INTEGER) =1)");
        type = QStringLiteral(" AND (MFA_PC_MFC=1)");
        break;
    case EbayCarKind::Trucks:
        where = QStringLiteral(" WHERE (MFA_CV_CTM SUBRANGE(") + r + QStringLiteral(" CAST INTEGER) =1)");
        type = QStringLiteral(" AND (MFA_CV_MFC=1)");
        break;
    }
    return lines({QStringLiteral("SELECT DISTINCT "), QStringLiteral(" MFA_ID as T1, "),
                  QStringLiteral(" MFA_BRAND as T2"), QStringLiteral(" FROM TOF_MANUFACTURERS "), where, type,
                  QStringLiteral(" ORDER BY MFA_ID, MFA_BRAND")});
}

QString partBrandsSql() {
    return lines({QStringLiteral("SELECT DISTINCT "), QStringLiteral(" SUP_ID as T1, "),
                  QStringLiteral(" SUP_BRAND as T2"), QStringLiteral(" FROM TOF_SUPPLIERS"),
                  QStringLiteral(" ORDER BY SUP_ID, SUP_BRAND")});
}

QString partsGroupsSql(int language) {
    return lines(
        {QStringLiteral("SELECT DISTINCT "), QStringLiteral(" TOF_GENERIC_ARTICLES.GA_ID as T1, "),
         QStringLiteral(" (SELECT (TOF_DES_TEXTS7.TEX_TEXT) FROM TOF_DES_TEXTS TOF_DES_TEXTS7 JOIN "
                        "TOF_DESIGNATIONS TOF_DESIGNATIONS7 ON ((TOF_DES_TEXTS7.TEX_ID=TOF_DESIGNATIONS7.DES_TEX_ID) "
                        "AND (TOF_DESIGNATIONS7.DES_LNG_ID = ") +
             n(language) + QStringLiteral(") AND (TOF_DESIGNATIONS7.DES_ID=TOF_GENERIC_ARTICLES.GA_DES_ID))) as T2"),
         QStringLiteral(" FROM TOF_GENERIC_ARTICLES"),
         QStringLiteral(" ORDER BY  TOF_GENERIC_ARTICLES.GA_ID, TOF_GENERIC_ARTICLES.GA_DES_ID")});
}

// Lists the nodes of level 2 with the parent's name as T2 and their own as T3. The parent's name
// needs one more nested query, from STR_ID_PARENT to the parent's STR_DES_ID, under its own alias
// so that it is not confused with the outer row.
QString tradeGroupsMainLevelSql(int language) {
    const QString l = n(language);
    return lines(
        {QStringLiteral("SELECT DISTINCT "), QStringLiteral(" TOF_SEARCH_TREE.STR_ID as T1,  "),
         QStringLiteral(" (SELECT TOF_DES_TEXTS1.TEX_TEXT FROM TOF_DES_TEXTS TOF_DES_TEXTS1 JOIN TOF_DESIGNATIONS "
                        "TOF_DESIGNATIONS1 ON ((TOF_DES_TEXTS1.TEX_ID=TOF_DESIGNATIONS1.DES_TEX_ID) AND "
                        "((TOF_DESIGNATIONS1.DES_LNG_ID=") +
             l +
             QStringLiteral(
                 ")) AND (TOF_DESIGNATIONS1.DES_ID = (SELECT TOF_SEARCH_TREE1.STR_DES_ID FROM TOF_SEARCH_TREE "
                 "TOF_SEARCH_TREE1 WHERE (TOF_SEARCH_TREE1.STR_ID=TOF_SEARCH_TREE.STR_ID_PARENT))))) as T2, "),
         QStringLiteral(" (SELECT TOF_DES_TEXTS2.TEX_TEXT FROM TOF_DES_TEXTS TOF_DES_TEXTS2 JOIN TOF_DESIGNATIONS "
                        "TOF_DESIGNATIONS2 ON ((TOF_DES_TEXTS2.TEX_ID=TOF_DESIGNATIONS2.DES_TEX_ID) AND "
                        "((TOF_DESIGNATIONS2.DES_LNG_ID=") +
             l + QStringLiteral(")) AND (TOF_DESIGNATIONS2.DES_ID = TOF_SEARCH_TREE.STR_DES_ID))) as T3"),
         QStringLiteral(" FROM  TOF_SEARCH_TREE"), QStringLiteral(" where (TOF_SEARCH_TREE.STR_LEVEL = 2)"),
         QStringLiteral(" ORDER BY STR_ID, STR_ID_PARENT, STR_DES_ID")});
}

QString deepestLevelSql() {
    return QStringLiteral("SELECT  max(STR_LEVEL) as StrLevel FROM TOF_SEARCH_TREE ");
}

// The columns differ by level: level 1 gives id and name as T1 and T2, deeper levels give id,
// parent id and name as T1 to T3. A caller has to read T2 accordingly.
QString tradeGroupsLevelSql(int language, int level) {
    if (level == 1)
        return lines(
            {QStringLiteral("SELECT DISTINCT "), QStringLiteral(" TOF_SEARCH_TREE.STR_ID as T1,  "),
             treeDesignation(language, QStringLiteral("TOF_SEARCH_TREE.STR_DES_ID")) + QStringLiteral(" as T2"),
             QStringLiteral(" FROM  TOF_SEARCH_TREE"), QStringLiteral(" where (TOF_SEARCH_TREE.STR_LEVEL = 1)"),
             QStringLiteral(" ORDER BY STR_ID, STR_ID_PARENT, STR_DES_ID")});
    return lines({QStringLiteral("SELECT DISTINCT "), QStringLiteral(" TOF_SEARCH_TREE.STR_ID as T1,  "),
                  QStringLiteral(" TOF_SEARCH_TREE.STR_ID_PARENT as T2,  "),
                  treeDesignation(language, QStringLiteral("TOF_SEARCH_TREE.STR_DES_ID")) + QStringLiteral(" as T3"),
                  QStringLiteral(" FROM  TOF_SEARCH_TREE"),
                  QStringLiteral(" where (TOF_SEARCH_TREE.STR_LEVEL = ") + n(level) + u')',
                  QStringLiteral(" ORDER BY STR_SORT DESC")});
}

QList<EbayListItem> languages(CatalogueCursor& rs, int language) {
    return items(rs, languageListSql(language), "T2", "T1");
}

QList<EbayListItem> regions(CatalogueCursor& rs, int language) {
    // Groups come before countries, and the prefixes keep the two apart once they share one list.
    // The second query reuses the cursor, which items has already read to its end.
    QList<EbayListItem> out =
        items(rs, regionListSql(language, true), "T2", "T1", QStringLiteral("[GroupCounties] : "));
    out += items(rs, regionListSql(language, false), "T2", "T1", QStringLiteral("[Countries] : "));
    return out;
}

std::optional<QString> codePage(CatalogueCursor& rs, int language) {
    return firstText(rs, codePageSql(language), "LNG_CODEPAGE");
}

std::optional<QString> languageName(CatalogueCursor& rs, int language) {
    return firstText(rs, languageNameSql(language), "LangName");
}

std::optional<QString> regionName(CatalogueCursor& rs, int language, int region) {
    return firstText(rs, regionNameSql(language, region), "CountreName");
}

QList<EbayListItem> carBrands(CatalogueCursor& rs, int region, EbayCarKind kind) {
    return items(rs, carBrandsSql(region, kind), "T2", "T1");
}

QList<EbayListItem> partBrands(CatalogueCursor& rs) {
    return items(rs, partBrandsSql(), "T2", "T1");
}

// Names whose designation carries no language are taken along with those of the chosen one.
QString criteriaNamesSql(int language) {
    return QStringList{QStringLiteral("SELECT DISTINCT"),
                       QStringLiteral("    TOF_DES_TEXTS.TEX_TEXT AS NAMECRITERIA "),
                       QStringLiteral("FROM TOF_CRITERIA"),
                       QStringLiteral("    JOIN TOF_DESIGNATIONS ON (TOF_DESIGNATIONS.DES_ID = CRI_DES_ID)"),
                       QStringLiteral("    JOIN TOF_DES_TEXTS ON (TOF_DES_TEXTS.TEX_ID = TOF_DESIGNATIONS.DES_TEX_ID)"),
                       QStringLiteral("WHERE  (TOF_DESIGNATIONS.DES_LNG_ID IS NULL OR TOF_DESIGNATIONS.DES_LNG_ID = ") +
                           QString::number(language) + QStringLiteral(") "),
                       QStringLiteral("ORDER BY NAMECRITERIA")}
        .join(u'\r');
}

QStringList criteriaNames(CatalogueCursor& rs, int language) {
    QStringList names;
    rs.open(criteriaNamesSql(language));
    if (rs.atEnd())
        return names;
    // The column is looked up once for the whole walk, which needs a row to stand on; hence the
    // early return for an empty result.
    const int column = rs.row().column("NAMECRITERIA");
    for (; !rs.atEnd(); rs.next())
        names << rs.row().text(column);
    return names;
}

QList<EbayListItem> partsGroups(CatalogueCursor& rs, int language) {
    // A group "Brake Disc" with id 82 is shown as "Brake Disc [GA_ID: 82]", so groups of the same
    // name stay distinguishable.
    return items(rs, partsGroupsSql(language), "T2", "T1", {}, QStringLiteral(" [GA_ID: %1]"));
}

// The main level needs one query and gives entries such as "[Brakes] Brake Disc". Otherwise the
// whole tree is walked and the result holds only its leaves, each with its full path, such as
// "[Car][Brakes][Brake Disc]", and the leaf's own id.
QList<EbayListItem> tradeGroups(CatalogueCursor& rs, int language, bool mainLevel) {
    QList<EbayListItem> list;
    if (mainLevel) {
        rs.open(tradeGroupsMainLevelSql(language));
        for (; !rs.atEnd(); rs.next()) {
            const CatalogueRow& row = rs.row();
            list.append({u'[' + field(row, "T2") + QStringLiteral("] ") + field(row, "T3"), id(row, "T1")});
        }
        return list;
    }

    rs.open(deepestLevelSql());
    int deepest = 0;
    // A depth that cannot be read counts as 0, which skips the loop over the deeper levels and
    // leaves the level 1 entries alone.
    if (!rs.atEnd())
        deepest = parseInteger(field(rs.row(), "StrLevel")).value_or(0);

    for (const EbayListItem& i : items(rs, tradeGroupsLevelSql(language, 1), "T2", "T1"))
        list.append({u'[' + i.text + u']', i.id});

    // Each level replaces the items that have children by one item per child, its path the
    // parent's followed by the child's name in brackets; childless items stay as they are.
    for (int level = 2; level <= deepest; ++level) {
        struct Child {
            qint64 id;
            QString name;
        };
        // Children are grouped by parent id in one query per level, which saves a query per
        // parent. The map is complete before the list is changed.
        QHash<qint64, QList<Child>> children;
        rs.open(tradeGroupsLevelSql(language, level));
        for (; !rs.atEnd(); rs.next()) {
            const CatalogueRow& row = rs.row();
            children[id(row, "T2")].append(Child{id(row, "T1"), field(row, "T3")});
        }
        // Walked from the end, each child inserted right after its parent (the list is sorted by
        // text afterwards).
        for (qsizetype i = list.size() - 1; i >= 0; --i) {
            // value gives an empty list for an id without children and, unlike the subscript
            // operator, adds no entry to the map.
            const QList<Child> found = children.value(list.at(i).id);
            if (found.isEmpty())
                continue;
            // A copy, not a reference: the insertions below shift or reallocate the list while the
            // parent's text is still being read.
            const EbayListItem parent = list.at(i);
            // With children arriving as C, B, A, the list behind parent P grows to P C, then P B
            // C, then P A B C; removing P leaves A B C in its place.
            for (const Child& c : found)
                list.insert(i + 1, {parent.text + u'[' + c.name + u']', c.id});
            list.removeAt(i);
        }
    }
    return list;
}

// Compares the code page as text after trimming, so " 1251 " gives 204, while a page not in the
// table, such as "65001", or an empty text gives 255.
int fontCharset(const QString& codePage) {
    // clang-format off
    static const QList<QPair<QString, int>> map = {
        {QStringLiteral("1252"), 0},   {QStringLiteral("932"), 128},  {QStringLiteral("936"), 134},
        {QStringLiteral("950"), 136},  {QStringLiteral("1253"), 161}, {QStringLiteral("1254"), 162},
        {QStringLiteral("1255"), 177}, {QStringLiteral("1256"), 178}, {QStringLiteral("1257"), 186},
        {QStringLiteral("1251"), 204}, {QStringLiteral("874"), 222},  {QStringLiteral("1250"), 238},
    };
    // clang-format on
    const QString key = codePage.trimmed();
    for (const auto& [page, charset] : map)
        if (page == key)
            return charset;
    return 255;
}

// The list is built at the first call and lives until the program ends, so the returned reference
// stays valid. The names are parted by single spaces, and each piece of the literal except the
// last must end in one; otherwise the names on either side would run together into one.
const QStringList& fontControls() {
    static const QStringList names =
        QStringLiteral(
            "ComboBox1 ComboBox2 Edit4 Edit1 TntCheckListBox1 Edit2 TntCheckListBox2 TntCheckListBox3 TntCheckListBox4 "
            "TntCheckListBox5 ComboBox4 ComboBox5 ComboBox6 ComboBox7 ComboBox8 ComboBox13 ComboBox9 ComboBox10 "
            "ComboBox11 ComboBox15 ValueListEditor2 Edit5 Edit6 Edit7 Edit8 Edit9 Edit10 Edit12 Edit13 Edit17 Edit28 "
            "Edit18 Edit19 Edit20 Edit21 Edit22 Edit23 Edit24 Edit25 Edit26 Edit27 Edit29 Edit92 Edit14 Edit15 Edit38 "
            "Edit30 Edit31 Edit32 Edit33 Edit34 Edit35 Edit36 Edit37 Edit39 Edit41 Edit43 Edit42 Edit44 Edit46 Edit45 "
            "Edit51 Edit50 Edit52 Edit53 Edit54 Edit55 Edit56 Edit57 Edit58 Edit75 Edit59 Edit60 Edit61 Edit62 Edit63 "
            "Edit64 Edit65 Edit66 Edit67 Edit68 Edit69 Edit70 Edit71 Edit72 Edit73 Edit74 ValueListEditor3 ComboBox12 "
            "ValueListEditor4 ComboBox14 Edit79 Edit80 Edit81 Edit82 Edit102 Edit103 ListBox2 ComboBox20 Edit76 "
            "TntCheckListBox6 Edit77 Edit78 Edit87 Edit104 Edit95 Edit97 Edit93 Edit101 Edit98 Edit100 Edit99 "
            "ValueListEditor6 ComboBox17 ValueListEditor5 ComboBox16")
            .split(u' ');
    return names;
}

} // namespace EbayCatalogueLists
