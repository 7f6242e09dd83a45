/*
 * Turns export file names into table names, table names into commented CREATE TABLE text in
 * MySQL's dialect, and cell values into SQL literals, all driven by constant lists. A name from
 * tableNameForFile can go on to TableDdlBlock, which finds its Template and has buildBlock render
 * it. On the value side, valueClass sorts a column by name and FormatSqlValue uses that class to
 * choose between a bare number, "0", "null" and quoted text. The two sides share no data, so a new
 * column has to be entered both in its template and, if it is numeric, in one of the number lists.
 * Nothing changes at run time except a hash built on first use.
 */
#include "sqltools/SqlTableTemplates.h"

#include "sqltools/SqlNumberLiteral.h"

#include <QHash>
#include <QList>

namespace SqlTableTemplates {
namespace {

// One row of the file name lookup. Several prefixes may lead to one table, as the passenger and
// truck criteria files both do.
struct NamePrefix {
    // Compared with the start of the file name, letter case included. A prefix that begins with
    // another one must stand in an earlier row, because the first match wins.
    const char* prefix;
    // Upper-cased before it is returned. It needs an entry in Templates only if the table is to
    // have a definition block: MASTERCROSS and ExportAddition_PRICELIST have none, so
    // TableDdlBlock gives empty for them.
    const char* table;
};

// Criteria companions come before the names they extend.
// clang-format off
const NamePrefix FileTables[] = {
    {"TableBrands", "TableBrands"},
    {"TableCarsPassengerCRI", "TableCarsCRI"},
    {"TableCarsTruckCRI", "TableCarsCRI"},
    {"TableCars", "TableCars"},
    {"MainTablePartsCRI", "MainTablePartsCRI"},
    {"MainTableParts", "MainTableParts"},
    {"TablePartsCrossReference", "TablePartsCrossReference"},
    {"CrossReference", "MASTERCROSS"},
    {"TableTreeProductGroup", "TableTreeProductGroup"},
    {"TableLinkGroupsCarsAndParts", "TableLinkGroupsCarsAndParts"},
    {"LinkedTablePartToGA", "LinkedTablePartToGA"},
    {"LinkedTableParts", "LinkedTableParts"},
    {"LinkedTableCars", "LinkedTableCars"},
    {"TableUsedPartsForCars", "TableUsedPartsForCars"},
    {"TableUsedCarsForParts", "TableUsedCarsForParts"},
    {"TableSpecificationsParts", "TableSpecificationsParts"},
    {"ExportAddition_ARTID_SRTID", "ExportAddition_ARTID_SRTID"},
    {"ExportAddition_TYPID_SRTID", "ExportAddition_TYPID_SRTID"},
    {"ExportAddition_TYPID_ARTID", "ExportAddition_TYPID_ARTID"},
    {"ExportAddition_TERMSOFUSECRI", "ExportAddition_TERMSOFUSECRI"},
    {"ExportAddition_TERMSOFUSE", "ExportAddition_TERMSOFUSE"},
    {"ExportAddition_KBA", "ExportAddition_KBA"},
    {"ExportAddition_MIME", "ExportAddition_MIME"},
    {"ExportAddition_NPLATE", "ExportAddition_NPLATE"},
    {"ExportAddition_ARTINFO", "ExportAddition_ARTINFO"},
    {"ExportAddition_NEWOLDART", "ExportAddition_NEWOLDART"},
    {"ExportAddition_GAINFO", "ExportAddition_GAINFO"},
    {"ExportAddition_PRICELIST", "ExportAddition_PRICELIST"},
};

// Columns "NAME type;..."; keys "P:" (primary) or "K:" with their columns, "|" between keys.
struct Template {
    // Matched ignoring case and written in upper case, so the mixed case here never reaches the
    // script.
    const char* name;
    const char* title;
    const char* columns;
    // At least one key is required, since every column line ends in a comma and something has to
    // follow the last one.
    const char* keys;
};

// Searched from top to bottom by name, so the order has no effect as long as names differ by more
// than letter case.
const Template Templates[] = {
    {"TableBrands", "] : Table brand parts   */",
     "BRAND varchar(60) NOT NULL;ADDITIONAL_DATA text;QVR_SUP_ID smallint(6) NOT NULL;QVR_BRA_ID smallint(6) NOT NULL",
     "K:QVR_BRA_ID,BRAND,QVR_SUP_ID"},
    {"TableCars", "] : table of vehicles    */",
     "CAR_BRANDS varchar(60) NOT NULL;MODEL_CAR varchar(200) NOT NULL;TYP_CAR varchar(200) NOT NULL;BODY_TYPE varchar(60) DEFAULT NULL;OF_THE_YEAR int(11) DEFAULT NULL;UP_TO_A_YEAR int(11) DEFAULT NULL;KV int(11) DEFAULT NULL;PM int(11) DEFAULT NULL;CC int(11) DEFAULT NULL;TECHNICAL_INFORMATION text;QVR_TYP_ID int(11) NOT NULL;QVR_MOD_ID int(11) NOT NULL;QVR_MFA_ID smallint(6) NOT NULL;ENGINES varchar(200) DEFAULT NULL",
     "P:QVR_TYP_ID|K:CAR_BRANDS,MODEL_CAR,TYP_CAR,OF_THE_YEAR|K:QVR_MFA_ID|K:QVR_MOD_ID"},
    {"MainTableParts", "] : table parts    */",
     "NAME_PARTS varchar(300) NOT NULL;BRAND varchar(60) NOT NULL;CODE_PART varchar(105) NOT NULL;CODE_PARTS_ADVANCED varchar(150) NOT NULL;CODE_PARTS_USERNUMBER varchar(150) NOT NULL;EAN varchar(13) DEFAULT NULL;STATUSPRODUCT varchar(300) DEFAULT NULL;NAME_IMAGE varchar(300) DEFAULT NULL;QVR_ART_ID int(11) NOT NULL;ADDITIONAL_DATA text",
     "P:QVR_ART_ID|K:BRAND,CODE_PART,EAN|K:BRAND,CODE_PARTS_USERNUMBER"},
    {"TablePartsCrossReference", "] : table cross-reference of spare parts    */",
     "mainART_BRANDS varchar(60) NOT NULL;mainART_CODE_PARTS varchar(105) NOT NULL;QVR_ART_ID int(11) NOT NULL;BRANDS varchar(60) DEFAULT NULL;CODE_PARTS varchar(105) NOT NULL;KIND smallint(6) DEFAULT NULL;crossQVR_ART_ID int(11) DEFAULT NULL",
     "P:QVR_ART_ID,BRANDS,CODE_PARTS|K:mainART_CODE_PARTS,mainART_BRANDS"},
    {"TableTreeProductGroup", "] : table categories parts     */",
     "STR_ID int(11) NOT NULL;STR_ID_PARENT int(11) NOT NULL;STR_TYPE smallint(6) DEFAULT NULL;STR_LEVEL smallint(6) DEFAULT NULL;STR_TEXT varchar(300) NOT NULL",
     "P:STR_ID"},
    {"TableLinkGroupsCarsAndParts", "] : Table grouping tables cars and parts relative to the table of categories of spare parts   */",
     "LGS_STR_ID int(11) NOT NULL;LGS_GA_ID int(11) NOT NULL",
     "P:LGS_GA_ID,LGS_STR_ID"},
    {"LinkedTableParts", "] : Table of groups of spare parts   */",
     "LA_ART_ID int(11) NOT NULL;LA_ID int(11) NOT NULL;LA_GA_ID int(11) NOT NULL",
     "P:LA_ART_ID,LA_GA_ID,LA_ID"},
    {"LinkedTableCars", "] : Table of groups of vehicle   */",
     "LAT_TYP_ID int(11) NOT NULL;LAT_LA_ID int(11) NOT NULL;LAT_GA_ID int(11) NOT NULL",
     "P:LAT_TYP_ID,LAT_GA_ID,LAT_LA_ID"},
    {"TableUsedPartsForCars", "] : Bulksheet vehicles, spare parts and product groups   */",
     "QVR_TYP_ID int(11) NOT NULL;CAR_BRAND varchar(60) NOT NULL;CAR_MODEL varchar(200) NOT NULL;CAR_TYP varchar(200) NOT NULL;CAR_BODY varchar(60) DEFAULT NULL;CAR_OF_YEAR int(11) DEFAULT NULL;CAR_TO_YEAR int(11) DEFAULT NULL;CAR_KW int(11) DEFAULT NULL;CAR_PM int(11) DEFAULT NULL;CAR_CC int(11) DEFAULT NULL;CAR_INFO text;QVR_ART_ID int(11) NOT NULL;ART_NAME varchar(300) NOT NULL;ART_BRAND varchar(60) NOT NULL;ART_CODE_1 varchar(105) NOT NULL;ART_CODE_2 varchar(150) NOT NULL;CODE_PARTS_USERNUMBER varchar(150) NOT NULL;ART_EAN varchar(13) DEFAULT NULL;ART_NAME_IMAGE varchar(300) DEFAULT NULL;PARTS_INFO text;TERMS_OF_USE text;ART_CROSS text;QVR_GA_ID int(11) NOT NULL;GA_NAME varchar(500) NOT NULL;GA_STANDARD varchar(500) DEFAULT NULL;GA_ASSEMBLY varchar(500) DEFAULT NULL;GA_INTENDED varchar(500) DEFAULT NULL",
     "P:QVR_TYP_ID,QVR_ART_ID,QVR_GA_ID|K:CAR_BRAND,ART_BRAND,ART_CODE_1,GA_NAME"},
    {"TableSpecificationsParts", "] : table Specifications of spare parts    */",
     "mainQVR_ART_ID int(11) NOT NULL;mainART_BRANDS varchar(60) NOT NULL;mainART_CODE_PARTS varchar(105) NOT NULL;QVR_ART_ID int(11) NOT NULL;BRANDS varchar(60) NOT NULL;CODE_PARTS varchar(105) NOT NULL;QUANTITY smallint(6) DEFAULT 0",
     "P:mainQVR_ART_ID,QVR_ART_ID|K:mainART_CODE_PARTS,mainART_BRANDS,BRANDS,CODE_PARTS"},
    {"ExportAddition_ARTID_SRTID", "] : table link [ART_ID]=>[STR_ID]     */",
     "QVR_ART_ID int(11) NOT NULL;STR_ID int(11) NOT NULL",
     "P:QVR_ART_ID,STR_ID"},
    {"ExportAddition_TYPID_SRTID", "] : table link [TYP_ID]=>[STR_ID]     */",
     "QVR_TYP_ID int(11) NOT NULL;STR_ID1 int(11) DEFAULT NULL;TEXT1 varchar(300) DEFAULT NULL;STR_ID2 int(11) DEFAULT NULL;TEXT2 varchar(300) DEFAULT NULL;STR_ID3 int(11) DEFAULT NULL;TEXT3 varchar(300) DEFAULT NULL;STR_ID4 int(11) DEFAULT NULL;TEXT4 varchar(300) DEFAULT NULL;STR_ID5 int(11) DEFAULT NULL;TEXT5 varchar(300) DEFAULT NULL",
     "P:QVR_TYP_ID,STR_ID1,STR_ID2,STR_ID3,STR_ID4,STR_ID5"},
    {"TableUsedCarsForParts", "] : Bulksheet spare parts, use vehicles   */",
     "QVR_ART_ID int(11) NOT NULL;ART_NAME varchar(300) NOT NULL;ART_BRAND varchar(60) NOT NULL;ART_CODE_1 varchar(105) NOT NULL;ART_CODE_2 varchar(150) NOT NULL;CODE_PARTS_USERNUMBER varchar(150) NOT NULL;ART_EAN varchar(13) DEFAULT NULL;ART_NAME_IMAGE varchar(300) DEFAULT NULL;PARTS_INFO text;TERMS_OF_USE text;ART_CROSS text;QVR_TYP_ID int(11) NOT NULL;CAR_BRAND varchar(60) NOT NULL;CAR_MODEL varchar(200) NOT NULL;CAR_TYP varchar(200) NOT NULL;CAR_BODY varchar(60) DEFAULT NULL;CAR_OF_YEAR int(11) DEFAULT NULL;CAR_TO_YEAR int(11) DEFAULT NULL;CAR_KW int(11) DEFAULT NULL;CAR_PM int(11) DEFAULT NULL;CAR_CC int(11) DEFAULT NULL;CAR_INFO text",
     "P:QVR_ART_ID,QVR_TYP_ID|K:ART_BRAND,ART_CODE_1,CAR_BRAND"},
    {"ExportAddition_TYPID_ARTID", "] : table link [TYP_ID]=>[ART_ID]   */",
     "QVR_TYP_ID int(11) NOT NULL;QVR_ART_ID int(11) NOT NULL",
     "P:QVR_TYP_ID,QVR_ART_ID"},
    {"ExportAddition_TERMSOFUSE", "] : table link [ART_ID]=>[TYP_ID]=>[TERMS OF USE]   */",
     "QVR_ART_ID int(11) NOT NULL;QVR_TYP_ID int(11) NOT NULL;TERMS_OF_USE text",
     "K:QVR_ART_ID,QVR_TYP_ID"},
    {"ExportAddition_KBA", "] : table numbers KBA (Key number), for German   */",
     "QVR_TYP_ID int(11) NOT NULL;KEYNUMBER varchar(60) NOT NULL",
     "P:QVR_TYP_ID,KEYNUMBER"},
    {"ExportAddition_MIME", "] : table numbers Mime types (Cartes Grises), for France   */",
     "QVR_TYP_ID int(11) NOT NULL;KEYNUMBER varchar(60) NOT NULL",
     "P:QVR_TYP_ID,KEYNUMBER"},
    {"ExportAddition_NPLATE", "] : table numbers NumberPlate [NL], for Netherlands   */",
     "QVR_TYP_ID int(11) NOT NULL;KEYNUMBER varchar(60) NOT NULL",
     "P:QVR_TYP_ID,KEYNUMBER"},
    {"ExportAddition_ARTINFO", "] : table information for spare parts   */",
     "QVR_ART_ID int(11) NOT NULL;ARTINFO text",
     "K:QVR_ART_ID"},
    {"ExportAddition_NEWOLDART", "] : replacement table old part numbers to the new [NEW_ART_ID] = [OLD_ART_ID]   */",
     "NEW_ART_ID int(11) NOT NULL;OLD_ART_ID int(11) NOT NULL",
     "P:NEW_ART_ID,OLD_ART_ID"},
    {"MainTablePartsCRI", "] : table of the criteria of spare parts in file line by line (criterion name and its value, one per line)    */",
     "QVR_ART_ID int(11) NOT NULL;BRAND varchar(60) NOT NULL;CODE_PART varchar(105) NOT NULL;CODE_PARTS_ADVANCED varchar(150) NOT NULL;NAMECRITERIA varchar(300) DEFAULT NULL;VALUECRITERIA varchar(300) DEFAULT NULL",
     "K:QVR_ART_ID,NAMECRITERIA"},
    {"TableCarsCRI", "] : table of the criteria of cars in file line by line (criterion name and its value, one per line)    */",
     "QVR_TYP_ID int(11) NOT NULL;CAR_BRANDS varchar(60) NOT NULL;MODEL_CAR varchar(200) NOT NULL;TYP_CAR varchar(200) NOT NULL;NAMECRITERIA varchar(300) DEFAULT NULL;VALUECRITERIA varchar(300) DEFAULT NULL",
     "K:QVR_TYP_ID,NAMECRITERIA"},
    {"ExportAddition_GAINFO", "] : Table of names of commodity groups    */",
     "QVR_GA_ID int(11) NOT NULL;GA_NAME varchar(500) NOT NULL;GA_STANDARD varchar(500) DEFAULT NULL;GA_ASSEMBLY varchar(500) DEFAULT NULL;GA_INTENDED varchar(500) DEFAULT NULL",
     "P:QVR_GA_ID"},
    {"ExportAddition_TERMSOFUSECRI", "] : table link [ART_ID]=>[TYP_ID]=>[TERMS OF USE] Data in separate columns (criterion name and its value)   */",
     "QVR_ART_ID int(11) NOT NULL;QVR_TYP_ID int(11) NOT NULL;NAME_TERMS_OF_USE varchar(300) DEFAULT NULL;VALUE_TERMS_OF_USE varchar(300) DEFAULT NULL",
     "K:QVR_ART_ID,QVR_TYP_ID"},
    {"LinkedTablePartToGA", "] : Table link of spare parts to commodity group   */",
     "LA_ART_ID int(11) NOT NULL;LA_GA_ID int(11) NOT NULL",
     "P:LA_ART_ID,LA_GA_ID"},

};

// Text and Unknown are written alike, in quotes, so a text column left out here still comes out
// the same. A numeric column missing from the two lists below is different: its numbers would be
// quoted and its blanks would become quoted text. The lists also name columns that no template
// declares, such as PRICE_UNIT and CODE_PART_FREE.
const char* const TextNames[] = {
    "CAR_BRAND", "CAR_MODEL", "CAR_TYP", "CAR_BODY", "ART_BRAND", "ART_CODE_1", "ART_CODE_2", "ART_NAME",
    "ART_EAN", "ART_NAME_IMAGE", "CAR_INFO", "PARTS_INFO", "ART_CROSS", "GA_NAME", "GA_STANDARD", "GA_ASSEMBLY",
    "GA_INTENDED", "BRAND", "ADDITIONAL_DATA", "CAR_BRANDS", "MODEL_CAR", "TYP_CAR", "BODY_TYPE",
    "TECHNICAL_INFORMATION", "NAME_PARTS", "CODE_PART", "CODE_PARTS_ADVANCED", "EAN", "NAME_IMAGE",
    "mainART_BRANDS", "mainART_CODE_PARTS", "BRANDS", "CODE_PARTS", "STR_TEXT", "TEXT1", "TEXT2", "TEXT3", "TEXT4",
    "TEXT5", "TERMS_OF_USE", "KEYNUMBER", "ARTINFO", "PRICE_UNIT", "QUANTITY_UNIT", "CURRENCY_CODE",
    "NAMECRITERIA", "VALUECRITERIA", "NAME_TERMS_OF_USE", "VALUE_TERMS_OF_USE", "STATUSPRODUCT", "CODE_PART_FREE",
    "CODE_PARTS_USERNUMBER", "ENGINES",
};
// Columns whose blank cells are written as 0. This does not follow from the declared type:
// OF_THE_YEAR and KIND are DEFAULT NULL in their templates, yet a blank there still becomes 0.
const char* const NumberZeroNames[] = {
    "QVR_TYP_ID", "QVR_ART_ID", "QVR_GA_ID", "QVR_SUP_ID", "QVR_BRA_ID", "OF_THE_YEAR", "UP_TO_A_YEAR", "KV", "PM",
    "CC", "LAT_TYP_ID", "LAT_LA_ID", "LAT_GA_ID", "LA_ART_ID", "LA_ID", "LA_GA_ID", "STR_ID", "STR_ID_PARENT",
    "QUANTITY", "mainQVR_ART_ID", "KIND", "LGS_GA_ID", "LGS_STR_ID", "NEW_ART_ID", "OLD_ART_ID", "PRICE",
    "MASTER_ID", "BRAND_ID", "MAIN", "QVR_MOD_ID", "QVR_MFA_ID",
};
// Columns whose blank cells are written as null. Similar names can differ here: a blank
// CAR_OF_YEAR gives null, while a blank OF_THE_YEAR gives 0.
const char* const NumberNullNames[] = {
    "CAR_OF_YEAR", "CAR_TO_YEAR", "CAR_KW", "CAR_PM", "CAR_CC", "STR_TYPE", "STR_LEVEL", "STR_ID1", "STR_ID2",
    "STR_ID3", "STR_ID4", "STR_ID5", "crossQVR_ART_ID",
};
// clang-format on

const QHash<QByteArray, ValueClass>& valueClasses() {
    // Built once, at the first call, and only read afterwards; C++ guarantees that the
    // initialisation of a local static runs once even if several threads arrive together.
    static const QHash<QByteArray, ValueClass> classes = [] {
        QHash<QByteArray, ValueClass> h;
        // Keys are stored in upper case because valueClass looks names up that way:
        // "mainART_BRANDS" is kept as "MAINART_BRANDS" and would not be found otherwise.
        for (const char* n : TextNames)
            h.insert(QByteArray(n).toUpper(), ValueClass::Text);
        for (const char* n : NumberZeroNames)
            h.insert(QByteArray(n).toUpper(), ValueClass::NumberZero);
        // Inserting an existing key replaces its value, so a name entered in more than one list
        // would take the class of the last list read.
        for (const char* n : NumberNullNames)
            h.insert(QByteArray(n).toUpper(), ValueClass::NumberNull);
        return h;
    }();
    return classes;
}

QByteArray buildBlock(const Template& t) {
    const QByteArray upper = QByteArray(t.name).toUpper();
    QList<QByteArray> lines;
    lines << "/* START Create table [" + upper + t.title << "/*"
          << "SET @ENGINETYPE=InnoDB; --- for example "
          << "SET @DEFAULTCHARSET=utf8; --- for example "
          << "CREATE TABLE `" + upper + "` (";
    for (const QByteArray& column : QByteArray(t.columns).split(';')) {
        // Only the first space separates name from type: "STR_ID int(11) NOT NULL" gives the name
        // STR_ID and the rest "int(11) NOT NULL", whose own spaces stay.
        const qsizetype space = column.indexOf(' ');
        // The comma is written after the last column too, which is valid only because the key
        // lines follow.
        lines << "   `" + column.left(space) + "` " + column.mid(space + 1) + ", ";
    }
    const QList<QByteArray> keys = QByteArray(t.keys).split('|');
    for (qsizetype i = 0; i < keys.size(); ++i) {
        const QByteArray& key = keys[i];
        // Any prefix other than "P:" makes a plain KEY; both prefixes are two characters long,
        // which is what mid(2) below removes.
        QByteArray line = key.startsWith("P:") ? "   PRIMARY KEY (" : "   KEY (";
        // The join supplies the inner backquotes and the literals around it the outer ones:
        // "P:LA_ART_ID,LA_GA_ID" becomes PRIMARY KEY (`LA_ART_ID`, `LA_GA_ID`).
        line += "`" + key.mid(2).split(',').join("`, `") + "`)";
        // Keys are the last entries before the closing parenthesis, so the final one must go
        // without a comma.
        if (i + 1 < keys.size())
            line += ',';
        lines << line;
    }
    lines << ") ENGINE=@ENGINETYPE DEFAULT CHARSET=@DEFAULTCHARSET;"
          << "*/"
          << "/* END Create table [" + upper + "] */";
    return lines.join('\r') + "\r\r";
}

} // namespace

// Takes the first row whose prefix fits and ignores the rest of the name:
// "TableCarsTruckCRI_01.csv" gives "TABLECARSCRI", because its row comes before the shorter
// "TableCars".
QString tableNameForFile(const QString& fileName) {
    for (const NamePrefix& p : FileTables)
        if (fileName.startsWith(QLatin1String(p.prefix), Qt::CaseSensitive))
            return QString::fromLatin1(p.table).toUpper();
    // Returned untouched, extension and letter case included, unlike a matched name, which is
    // upper-cased.
    return fileName;
}

// Ignoring case is what lets the upper-case result of tableNameForFile, such as "TABLECARSCRI",
// find the entry "TableCarsCRI".
QByteArray TableDdlBlock(const QString& tableName) {
    for (const Template& t : Templates)
        if (tableName.compare(QLatin1String(t.name), Qt::CaseInsensitive) == 0)
            return buildBlock(t);
    return {};
}

// A column in none of the lists gives Unknown, which FormatSqlValue quotes like text.
ValueClass valueClass(const QByteArray& columnName) {
    return valueClasses().value(columnName.toUpper(), ValueClass::Unknown);
}

bool isBlankValue(const QByteArray& value) {
    // An empty value never enters the loop and counts as blank.
    for (char c : value)
        if (static_cast<unsigned char>(c) > ' ')
            return false;
    return true;
}

namespace {

// The two overloads give bareNumber one way to read bytes and UTF-16 units. The cast stops a high
// byte from being sign-extended: 0xE9 stays 0xE9.
char16_t at(QByteArrayView v, qsizetype i) {
    return static_cast<unsigned char>(v[i]);
}
char16_t at(QStringView v, qsizetype i) {
    return v[i].unicode();
}

// Scans an optional sign, digits with at most one point, and an optional exponent, then demands
// that nothing is left. "-1.5e3", "1." and ".5" pass; "", ".", "1e", "1 2" and "0x10" do not.
template <class View> bool bareNumber(View value) {
    // Only blanks and tabs may surround it: the cell is written as it is, and other white space
    // (a vertical tab, a form feed, a line break that may be replaced by text) is not white space
    // to every target.
    qsizetype from = 0;
    qsizetype to = value.size();
    while (from < to && (at(value, from) == ' ' || at(value, from) == '\t'))
        ++from;
    // The bound is from, not 0, so a cell of blanks alone ends with an empty range, which fails
    // later for want of digits.
    while (to > from && (at(value, to - 1) == ' ' || at(value, to - 1) == '\t'))
        --to;
    const View v = value.sliced(from, to - from);
    qsizetype i = 0;
    const qsizetype n = v.size();
    // Compares with ASCII '0' to '9' only, so digits of other scripts in a QStringView are
    // refused. The index must be below n, which each caller tests first.
    auto digit = [&v](qsizetype k) { return at(v, k) >= '0' && at(v, k) <= '9'; };
    if (i < n && (at(v, i) == '+' || at(v, i) == '-'))
        ++i;
    // Counts digits on both sides of the point together, so either side may be empty but not both.
    qsizetype digits = 0;
    while (i < n && digit(i))
        ++i, ++digits;
    if (i < n && at(v, i) == '.') {
        ++i;
        while (i < n && digit(i))
            ++i, ++digits;
    }
    if (digits == 0)
        return false;
    if (i < n && (at(v, i) == 'e' || at(v, i) == 'E')) {
        ++i;
        if (i < n && (at(v, i) == '+' || at(v, i) == '-'))
            ++i;
        // Counted apart from the mantissa, since an exponent mark needs at least one digit of its
        // own: "1e+" is refused.
        qsizetype exp = 0;
        while (i < n && digit(i))
            ++i, ++exp;
        if (exp == 0)
            return false;
    }
    // Anything left over, such as the "a" in "12a" or a second point in "1.2.3", makes the value
    // no number.
    return i == n;
}

} // namespace

bool isBareNumber(const QByteArray& value) {
    return bareNumber(QByteArrayView(value));
}

bool isBareNumber(QStringView value) {
    return bareNumber(value);
}

QByteArray FormatSqlValue(const QByteArray& value, const QByteArray& columnName, const QByteArray& valueQuote) {
    return FormatSqlValue(value, valueClass(columnName), valueQuote);
}

// For a NumberZero column, "12" gives 12, a blank gives 0 and "12a" goes in quotes. Text and
// Unknown skip the blank test, so an empty text becomes a pair of quotes and never null.
QByteArray FormatSqlValue(const QByteArray& value, ValueClass c, const QByteArray& valueQuote) {
    if (c == ValueClass::NumberZero || c == ValueClass::NumberNull) {
        // Has to come before the number test, which refuses blanks and would send them on to be
        // quoted.
        if (isBlankValue(value))
            return c == ValueClass::NumberZero ? QByteArray("0") : QByteArray("null");
        // A number some target cannot read goes as text, and the column decides.
        if (isBareNumber(value) && isPortableSqlNumber(QString::fromLatin1(value)))
            return value;
    }
    return valueQuote + value + valueQuote;
}

} // namespace SqlTableTemplates
