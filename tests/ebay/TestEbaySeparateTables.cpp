/*
 * Runs the brands, shop category and cars exports through runSingleTable and compares the CSV they
 * write, byte for byte, together with the prompts, the log and the end state. A test takes its
 * options from one of the defaults functions, changes what it is about, builds an EbayRunFixture
 * over the shared catalogue and queues the expected prompt before the run starts. Afterwards it
 * reads the files and log lines back from that fixture. The code page of AnsiCodec is shared state
 * that outlives a fixture, so cleanup() resets it between tests. yearsAndMonths calls the year
 * helpers of the cars table directly, without a run.
 */
#include "EbayFixture.h"
#include "EbayRunFixture.h"
#include "TestMain.h"

#include "ebay/EbayTableBrands.h"
#include "ebay/EbayTableCars.h"
#include "ebay/EbayTableShopCategory.h"
#include "platform/AnsiCodec.h"

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTest>

#include <functional>

namespace ebay_separate_tables {

namespace {

// The address stays off here. A case that sets withAddress alone gets one row per address field;
// addressAsRows has to be cleared to get the single Info cell, and the two separators below matter
// for that cell alone.
EbayBrandsOptions brandsDefaults() {
    EbayBrandsOptions o;
    o.brandIdHeader = QStringLiteral("BrandID");
    o.brandNameHeader = QStringLiteral("NameBrand");
    o.nameHeader = QStringLiteral("NameInfo");
    o.valueHeader = QStringLiteral("ValueInfo");
    o.nameValueSeparator = QStringLiteral(" | ");
    // This text has no effect while lineSeparatorText is off: the cases that leave it off expect a
    // plain line feed between the fields.
    o.lineSeparator = QStringLiteral(",");
    return o;
}

// Both optional columns stay off, so a plain run gives the id and the name. The header texts
// reappear letter for letter in the expected bytes of the cases, so a change here needs the same
// change there.
EbayShopCategoryOptions shopDefaults() {
    EbayShopCategoryOptions o;
    o.language = EbayFixture::English;
    o.idHeader = QStringLiteral("Shop Category");
    o.nameHeader = QStringLiteral("StoreNameCategory");
    o.systemCategoryHeader = QStringLiteral("StoreSytemCategory");
    o.standardCategoryHeader = QStringLiteral("StoreStandardCategory");
    return o;
}

// Russia, English, every vehicle kind, no brand ticked, only the k-type and the make.
EbayCarsOptions carsDefaults() {
    // A header set here shows up in the table when its field is switched on, so the cases toggle
    // flags and leave the texts alone. No brand selection is set, which makes a run log that it
    // takes all brands.
    EbayCarsOptions o;
    o.language = EbayFixture::English;
    o.country = EbayFixture::Russia;
    o.kTypeHeader = QStringLiteral("KType");
    o.makeHeader = QStringLiteral("Car Make");
    o.modelHeader = QStringLiteral("Model");
    o.variantHeader = QStringLiteral("Variant");
    o.bodyHeader = QStringLiteral("BodyStyle");
    o.typeHeader = QStringLiteral("Cars Type");
    o.yearListHeader = QStringLiteral("Cars Year");
    o.engineHeader = QStringLiteral("Engine");
    o.yearFromHeader = QStringLiteral("YearFrom");
    o.yearToHeader = QStringLiteral("YearTo");
    o.yearBuiltHeader = QStringLiteral("YearBuilt");
    // Heads the one combined column when inColumns is off; the k-type keeps its own column beside
    // it.
    o.cellHeader = QStringLiteral("Fitments");
    o.nameValueSeparator = QStringLiteral(" | ");
    o.lineSeparator = QStringLiteral(",");
    return o;
}

// One export with its expected bytes in both code pages. The default initialisers let a case be
// opened with its first three values and have the rest assigned afterwards.
struct Case {
    const char* name;
    const char* file;
    // Index of the list separator, not the character: 0 is a semicolon, 1 a comma, 2 a TAB.
    int separator;
    // Receives the fixture and the separator from the test. The lambdas capture nothing, so a Case
    // can be copied into the test data and run after allCases() has returned.
    std::function<EbayRunOutcome(EbayRunFixture&, int)> run = {};
    // This code page has no Cyrillic, so each such letter is expected as one question mark, while
    // ASCII text is the same as in cp1251.
    QByteArray cp1252 = {};
    QByteArray cp1251 = {};
};

// Each case sits in its own block, so the names can repeat. The expected bytes are written out by
// hand rather than built with the codec or the cell helpers, so that an error in those shows up as
// a difference.
QList<Case> allCases() {
    QList<Case> cases;
    {
        Case c{"brands: ids and names", "TableBrands.csv", 0};
        c.run = [](EbayRunFixture& f, int separator) {
            EbayBrandsOptions o = brandsDefaults();
            EbayRunServices s = f.services();
            return runSingleTable(EbayTableBrands::table(), o, f.common(separator), s);
        };
        // Ids are bare and texts are quoted. Brand 12 has both quotes and a semicolon in its name:
        // the quotes are doubled, and the semicolon stays inside the quoted cell without starting
        // a new column.
        c.cp1252 = QByteArrayLiteral("BrandID;NameBrand\r\n10;\"BOSCH\"\r\n11;\"????\"\r\n12;\"Say \"\"Hi\"\"; Ltd\"\r\n13;\"MANN\"\r\n");
        c.cp1251 = QByteArrayLiteral("BrandID;NameBrand\r\n10;\"BOSCH\"\r\n11;\"\xcb\xc0\xc4\xc0\"\r\n12;\"Say \"\"Hi\"\"; Ltd\"\r\n13;\"MANN\"\r\n");
        cases << c;
    }
    {
        Case c{"brands: address rows, TAB", "TableBrands.csv", 2};
        c.run = [](EbayRunFixture& f, int separator) {
            EbayBrandsOptions o = brandsDefaults();
            o.withAddress = true;
            EbayRunServices s = f.services();
            return runSingleTable(EbayTableBrands::table(), o, f.common(separator), s);
        };
        // As rows, address fields with an empty value are dropped. Brand 10 loses its empty
        // Surname and keeps Street1; brand 12, whose one field is an empty Surname, disappears
        // altogether. Brand 13 has no address fields at all and still gets one row with two empty
        // cells.
        c.cp1252 = QByteArrayLiteral("BrandID\tNameBrand\tNameInfo\tValueInfo\r\n10\t\"BOSCH\"\t\"Street1\"\t\"Main st. 1\"\r\n11\t\"????\"\t\"Surname\"\t\"????? \"\"???\"\"\"\r\n11\t\"????\"\t\"City1\"\t\"????????\"\r\n11\t\"????\"\t\"Contact phone\"\t\" +7 123 \"\r\n11\t\"????\"\t\"WEB page\"\t\"lada.ru\"\r\n13\t\"MANN\"\t\"\"\t\"\"\r\n");
        c.cp1251 = QByteArrayLiteral("BrandID\tNameBrand\tNameInfo\tValueInfo\r\n10\t\"BOSCH\"\t\"Street1\"\t\"Main st. 1\"\r\n11\t\"\xcb\xc0\xc4\xc0\"\t\"Surname\"\t\"\xc7\xe0\xe2\xee\xe4 \"\"\xc2\xc0\xc7\"\"\"\r\n11\t\"\xcb\xc0\xc4\xc0\"\t\"City1\"\t\"\xd2\xee\xeb\xfc\xff\xf2\xf2\xe8\"\r\n11\t\"\xcb\xc0\xc4\xc0\"\t\"Contact phone\"\t\" +7 123 \"\r\n11\t\"\xcb\xc0\xc4\xc0\"\t\"WEB page\"\t\"lada.ru\"\r\n13\t\"MANN\"\t\"\"\t\"\"\r\n");
        cases << c;
    }
    {
        Case c{"brands: address in one cell, line feeds", "TableBrands.csv", 1};
        c.run = [](EbayRunFixture& f, int separator) {
            EbayBrandsOptions o = brandsDefaults();
            o.withAddress = true;
            o.addressAsRows = false;
            EbayRunServices s = f.services();
            return runSingleTable(EbayTableBrands::table(), o, f.common(separator), s);
        };
        // In one cell the empty fields stay, unlike in the row layout: brand 12 is back with
        // "Surname | ". Fields are parted by a bare line feed while table rows end in CR LF. The
        // phone value keeps its own blanks, hence two spaces after the bar: one from the
        // separator, one from the value.
        c.cp1252 = QByteArrayLiteral("BrandID,NameBrand,Info\r\n10,\"BOSCH\",\"Surname | \nStreet1 | Main st. 1\"\r\n11,\"????\",\"Surname | ????? \"\"???\"\"\nCity1 | ????????\nContact phone |  +7 123 \nWEB page | lada.ru\"\r\n12,\"Say \"\"Hi\"\"; Ltd\",\"Surname | \"\r\n13,\"MANN\",\"\"\r\n");
        c.cp1251 = QByteArrayLiteral("BrandID,NameBrand,Info\r\n10,\"BOSCH\",\"Surname | \nStreet1 | Main st. 1\"\r\n11,\"\xcb\xc0\xc4\xc0\",\"Surname | \xc7\xe0\xe2\xee\xe4 \"\"\xc2\xc0\xc7\"\"\nCity1 | \xd2\xee\xeb\xfc\xff\xf2\xf2\xe8\nContact phone |  +7 123 \nWEB page | lada.ru\"\r\n12,\"Say \"\"Hi\"\"; Ltd\",\"Surname | \"\r\n13,\"MANN\",\"\"\r\n");
        cases << c;
    }
    {
        Case c{"brands: address in one cell, symbol", "TableBrands.csv", 0};
        c.run = [](EbayRunFixture& f, int separator) {
            EbayBrandsOptions o = brandsDefaults();
            o.withAddress = true;
            o.addressAsRows = false;
            o.nameValueSeparator = QStringLiteral("=");
            // Makes lineSeparator itself the text between fields, in place of the line feed. It
            // goes between fields only, so brand 12 with its single field ends in "Surname="
            // without a trailing slash.
            o.lineSeparatorText = true;
            o.lineSeparator = QStringLiteral(" / ");
            EbayRunServices s = f.services();
            return runSingleTable(EbayTableBrands::table(), o, f.common(separator), s);
        };
        c.cp1252 = QByteArrayLiteral("BrandID;NameBrand;Info\r\n10;\"BOSCH\";\"Surname= / Street1=Main st. 1\"\r\n11;\"????\";\"Surname=????? \"\"???\"\" / City1=???????? / Contact phone= +7 123  / WEB page=lada.ru\"\r\n12;\"Say \"\"Hi\"\"; Ltd\";\"Surname=\"\r\n13;\"MANN\";\"\"\r\n");
        c.cp1251 = QByteArrayLiteral("BrandID;NameBrand;Info\r\n10;\"BOSCH\";\"Surname= / Street1=Main st. 1\"\r\n11;\"\xcb\xc0\xc4\xc0\";\"Surname=\xc7\xe0\xe2\xee\xe4 \"\"\xc2\xc0\xc7\"\" / City1=\xd2\xee\xeb\xfc\xff\xf2\xf2\xe8 / Contact phone= +7 123  / WEB page=lada.ru\"\r\n12;\"Say \"\"Hi\"\"; Ltd\";\"Surname=\"\r\n13;\"MANN\";\"\"\r\n");
        cases << c;
    }
    {
        Case c{"categories: every column, English", "TableShopCategory.csv", 0};
        c.run = [](EbayRunFixture& f, int separator) {
            EbayShopCategoryOptions o = shopDefaults();
            o.withSystemCategory = true;
            o.withStandardCategory = true;
            EbayRunServices s = f.services();
            return runSingleTable(EbayTableShopCategory::table(), o, f.common(separator), s);
        };
        // Category 2 has no standard name and gets an empty quoted cell, so the row keeps its four
        // columns. With ASCII text alone, both code pages expect identical bytes.
        c.cp1252 = QByteArrayLiteral("Shop Category;StoreNameCategory;StoreSytemCategory;StoreStandardCategory\r\n1;\"Brake Hose\";\"Brake System\";\"Hose\"\r\n2;\"Pump \"\"X\"\"\";\"Brake System\";\"\"\r\n");
        c.cp1251 = QByteArrayLiteral("Shop Category;StoreNameCategory;StoreSytemCategory;StoreStandardCategory\r\n1;\"Brake Hose\";\"Brake System\";\"Hose\"\r\n2;\"Pump \"\"X\"\"\";\"Brake System\";\"\"\r\n");
        cases << c;
    }
    {
        Case c{"categories: names, Russian", "TableShopCategory.csv", 0};
        c.run = [](EbayRunFixture& f, int separator) {
            EbayShopCategoryOptions o = shopDefaults();
            o.language = EbayFixture::Russian;
            EbayRunServices s = f.services();
            return runSingleTable(EbayTableShopCategory::table(), o, f.common(separator), s);
        };
        // Category 2 has no Russian name. Its cell stays empty rather than falling back to the
        // English name that the case above shows for the same id.
        c.cp1252 = QByteArrayLiteral("Shop Category;StoreNameCategory\r\n1;\"????????? ?????\"\r\n2;\"\"\r\n");
        c.cp1251 = QByteArrayLiteral("Shop Category;StoreNameCategory\r\n1;\"\xd2\xee\xf0\xec\xee\xe7\xed\xee\xe9 \xf8\xeb\xe0\xed\xe3\"\r\n2;\"\"\r\n");
        cases << c;
    }
    {
        Case c{"categories: standard name alone, TAB", "TableShopCategory.csv", 2};
        c.run = [](EbayRunFixture& f, int separator) {
            EbayShopCategoryOptions o = shopDefaults();
            // The optional columns are independent of each other: with the system category off,
            // the standard one moves up to third place instead of leaving a gap.
            o.withStandardCategory = true;
            EbayRunServices s = f.services();
            return runSingleTable(EbayTableShopCategory::table(), o, f.common(separator), s);
        };
        c.cp1252 = QByteArrayLiteral("Shop Category\tStoreNameCategory\tStoreStandardCategory\r\n1\t\"Brake Hose\"\t\"Hose\"\r\n2\t\"Pump \"\"X\"\"\"\t\"\"\r\n");
        c.cp1251 = QByteArrayLiteral("Shop Category\tStoreNameCategory\tStoreStandardCategory\r\n1\t\"Brake Hose\"\t\"Hose\"\r\n2\t\"Pump \"\"X\"\"\"\t\"\"\r\n");
        cases << c;
    }
    {
        Case c{"cars: columns, every field with its additions", "TableDataCars.csv", 0};
        c.run = [](EbayRunFixture& f, int separator) {
            EbayCarsOptions o = carsDefaults();
            // modelYears, bodyAfterVariant and fuel add no column of their own. The first two
            // extend the variant cell, as in "[2007 - 2015] Coupe", and fuel adds "(Petrol)" to
            // the engine cell.
            o.model = o.variant = o.modelYears = o.bodyAfterVariant = o.body = o.type = o.yearList = o.engine = o.fuel = true;
            EbayRunServices s = f.services();
            return runSingleTable(EbayTableCars::table(), o, f.common(separator), s);
        };
        // The year list includes both end years: 2009/03 to 2013/01 gives five years. Type 1002
        // has no end date, so its list runs up to 2026, the year the run must take as the current
        // one. Missing parts leave their frame behind: 1002 without a fuel text ends in "()", and
        // 1003 without a variant or body gives " [1964 - ] " with both outer blanks.
        c.cp1252 = QByteArrayLiteral("KType;Car Make;Model;Variant;BodyStyle;Cars Type;Cars Year;Engine\r\n1001;\"AUDI\";\"A4 \"\"B8\"\"\";\"B8 \"\"Avant\"\" [2007 - 2015] Coupe\";\"Coupe\";\"2.0 TFSI\";\"2009|2010|2011|2012|2013\";\"1984ccm 211HP 155KW (Petrol)\"\r\n1002;\"AUDI\";\"A4 \"\"B8\"\"\";\"B8 \"\"Avant\"\" [2007 - 2015] Saloon\";\"Saloon\";\"1.8\";\"2011|2012|2013|2014|2015|2016|2017|2018|2019|2020|2021|2022|2023|2024|2025|2026\";\"1798ccm 160HP 118KW ()\"\r\n1003;\"???\";\"130\";\" [1964 - ] \";\"\";\"6.0\";\"1964|1965|1966|1967|1968|1969|1970|1971|1972|1973|1974|1975|1976|1977|1978|1979|1980|1981|1982|1983|1984|1985|1986|1987|1988|1989|1990\";\"6000ccm 150HP 110KW (Diesel)\"\r\n");
        c.cp1251 = QByteArrayLiteral("KType;Car Make;Model;Variant;BodyStyle;Cars Type;Cars Year;Engine\r\n1001;\"AUDI\";\"A4 \"\"B8\"\"\";\"B8 \"\"Avant\"\" [2007 - 2015] Coupe\";\"Coupe\";\"2.0 TFSI\";\"2009|2010|2011|2012|2013\";\"1984ccm 211HP 155KW (Petrol)\"\r\n1002;\"AUDI\";\"A4 \"\"B8\"\"\";\"B8 \"\"Avant\"\" [2007 - 2015] Saloon\";\"Saloon\";\"1.8\";\"2011|2012|2013|2014|2015|2016|2017|2018|2019|2020|2021|2022|2023|2024|2025|2026\";\"1798ccm 160HP 118KW ()\"\r\n1003;\"\xc7\xc8\xcb\";\"130\";\" [1964 - ] \";\"\";\"6.0\";\"1964|1965|1966|1967|1968|1969|1970|1971|1972|1973|1974|1975|1976|1977|1978|1979|1980|1981|1982|1983|1984|1985|1986|1987|1988|1989|1990\";\"6000ccm 150HP 110KW (Diesel)\"\r\n");
        cases << c;
    }
    {
        Case c{"cars: columns, plain variant and engine, single years, Russian, TAB", "TableDataCars.csv", 2};
        c.run = [](EbayRunFixture& f, int separator) {
            EbayCarsOptions o = carsDefaults();
            o.language = EbayFixture::Russian;
            o.variant = o.engine = o.yearFrom = o.yearTo = o.yearBuilt = true;
            EbayRunServices s = f.services();
            return runSingleTable(EbayTableCars::table(), o, f.common(separator), s);
        };
        // YearFrom and YearTo are bare numbers, so the open end of type 1002 leaves nothing at all
        // between two TABs, whereas YearBuilt is quoted text and keeps its dangling "2011/05 - ".
        c.cp1252 = QByteArrayLiteral("KType\tCar Make\tVariant\tEngine\tYearFrom\tYearTo\tYearBuilt\r\n1001\t\"AUDI\"\t\"?8\"\t\"1984ccm 211HP 155KW\"\t2009\t2013\t\"2009/03 - 2013/01\"\r\n1002\t\"AUDI\"\t\"?8\"\t\"1798ccm 160HP 118KW\"\t2011\t\t\"2011/05 - \"\r\n1003\t\"???\"\t\"\"\t\"6000ccm 150HP 110KW\"\t1964\t1990\t\"1964/01 - 1990/12\"\r\n");
        // The literal is split before the 8 because a hex escape takes in every hex digit that
        // follows; unsplit, the 8 would become part of the escape.
        c.cp1251 = QByteArrayLiteral("KType\tCar Make\tVariant\tEngine\tYearFrom\tYearTo\tYearBuilt\r\n1001\t\"AUDI\"\t\"\xc1" "8\"\t\"1984ccm 211HP 155KW\"\t2009\t2013\t\"2009/03 - 2013/01\"\r\n1002\t\"AUDI\"\t\"\xc1" "8\"\t\"1798ccm 160HP 118KW\"\t2011\t\t\"2011/05 - \"\r\n1003\t\"\xc7\xc8\xcb\"\t\"\"\t\"6000ccm 150HP 110KW\"\t1964\t1990\t\"1964/01 - 1990/12\"\r\n");
        cases << c;
    }
    {
        Case c{"cars: one cell, line feeds, passenger cars", "TableDataCars.csv", 0};
        c.run = [](EbayRunFixture& f, int separator) {
            EbayCarsOptions o = carsDefaults();
            // Leaves out type 1003, which the runs over every vehicle kind include.
            o.kind = EbayCarKind::Passenger;
            o.inColumns = false;
            o.model = o.body = o.type = o.yearFrom = o.yearTo = o.yearBuilt = true;
            EbayRunServices s = f.services();
            return runSingleTable(EbayTableCars::table(), o, f.common(separator), s);
        };
        // A field without a value keeps its line: the open end of type 1002 gives "YearTo | " with
        // nothing after the blank. The quotes in the model name are doubled here too, since the
        // whole cell is one quoted text.
        c.cp1252 = QByteArrayLiteral("KType;Fitments\r\n1001;\"Car Make | AUDI\nModel | A4 \"\"B8\"\"\nBodyStyle | Coupe\nCars Type | 2.0 TFSI\nYearFrom | 2009\nYearTo | 2013\nYearBuilt | 2009/03 - 2013/01\"\r\n1002;\"Car Make | AUDI\nModel | A4 \"\"B8\"\"\nBodyStyle | Saloon\nCars Type | 1.8\nYearFrom | 2011\nYearTo | \nYearBuilt | 2011/05 - \"\r\n");
        c.cp1251 = QByteArrayLiteral("KType;Fitments\r\n1001;\"Car Make | AUDI\nModel | A4 \"\"B8\"\"\nBodyStyle | Coupe\nCars Type | 2.0 TFSI\nYearFrom | 2009\nYearTo | 2013\nYearBuilt | 2009/03 - 2013/01\"\r\n1002;\"Car Make | AUDI\nModel | A4 \"\"B8\"\"\nBodyStyle | Saloon\nCars Type | 1.8\nYearFrom | 2011\nYearTo | \nYearBuilt | 2011/05 - \"\r\n");
        cases << c;
    }
    {
        Case c{"cars: one cell, symbol, year list, one ticked brand of Germany", "TableDataCars.csv", 1};
        c.run = [](EbayRunFixture& f, int separator) {
            EbayCarsOptions o = carsDefaults();
            // Type 1004 comes up under this country and in none of the Russian cases, so the
            // country choice decides which types are exported.
            o.country = EbayFixture::Germany;
            o.kind = EbayCarKind::Passenger;
            // The ticked ids, then the number of brands offered: one of two is ticked, so the
            // query has to narrow by brand.
            o.brands = EbaySelection{{3}, 2};
            o.inColumns = false;
            o.makeHeader = QStringLiteral("Make");
            o.nameValueSeparator = QStringLiteral("=");
            o.lineSeparatorText = true;
            o.lineSeparator = QStringLiteral("; ");
            // Inside the combined cell the year list is put in parentheses, which it does not have
            // as a column of its own. The variant of type 1004 is empty, and the blank before
            // "[2008 - 2012]" remains.
            o.variant = o.modelYears = o.yearList = o.engine = o.fuel = true;
            EbayRunServices s = f.services();
            return runSingleTable(EbayTableCars::table(), o, f.common(separator), s);
        };
        c.cp1252 = QByteArrayLiteral("KType,Fitments\r\n1004,\"Make=VW; Variant= [2008 - 2012]; Cars Year=(2008|2009|2010|2011|2012); Engine=1390ccm 122HP 90KW (Petrol)\"\r\n");
        c.cp1251 = QByteArrayLiteral("KType,Fitments\r\n1004,\"Make=VW; Variant= [2008 - 2012]; Cars Year=(2008|2009|2010|2011|2012); Engine=1390ccm 122HP 90KW (Petrol)\"\r\n");
        cases << c;
    }
    {
        Case c{"cars: trucks, Russian", "TableDataCars.csv", 0};
        c.run = [](EbayRunFixture& f, int separator) {
            EbayCarsOptions o = carsDefaults();
            o.language = EbayFixture::Russian;
            // The counterpart of the passenger case: type 1003 alone is left.
            o.kind = EbayCarKind::Trucks;
            EbayRunServices s = f.services();
            return runSingleTable(EbayTableCars::table(), o, f.common(separator), s);
        };
        c.cp1252 = QByteArrayLiteral("KType;Car Make\r\n1003;\"???\"\r\n");
        c.cp1251 = QByteArrayLiteral("KType;Car Make\r\n1003;\"\xc7\xc8\xcb\"\r\n");
        cases << c;
    }
    return cases;
}

} // namespace

// The brands, shop categories and cars tables byte for byte on a small catalogue, in an English
// code page and in windows-1251.
class TestEbaySeparateTables : public QObject {
    Q_OBJECT

private:
    // Shared by the tests of this class, which only read it. A test that has to change catalogue
    // data makes its own EbayFixture, as carsEngineCellQuotesTheFuel does.
    EbayFixture m_catalogue;

    // Each call gives a new fixture with its own folder, log and prompter, which is why tests can
    // compare the complete file list and count log lines from zero.
    EbayRunFixture fixture() { return EbayRunFixture(EbayCatalogue::ownSession(), m_catalogue.connectionString()); }

private slots:
    // Qt Test calls this after every test function and every data row, also after a failed check,
    // so a row that set windows-1252 cannot change the bytes of the next test.
    void cleanup() { AnsiCodec::instance().setCodePage(AnsiCodec::DefaultCodePage); }

    void tableBytes_data() {
        QTest::addColumn<Case>("c");
        QTest::addColumn<QByteArray>("codePage");
        // Every case gives two rows, one per code page; the row name carries both, so a failure
        // tells which expected array to look at.
        for (const Case& c : allCases()) {
            QTest::addRow("%s, windows-1252", c.name) << c << QByteArray("windows-1252");
            QTest::addRow("%s, windows-1251", c.name) << c << QByteArray("windows-1251");
        }
    }
    // The code page is set before the run because the lines are encoded while the file is being
    // written.
    void tableBytes() {
        QFETCH(Case, c);
        QFETCH(QByteArray, codePage);
        QVERIFY(AnsiCodec::instance().setCodePage(codePage));
        EbayRunFixture f = fixture();
        // Queued before the run, since the prompt comes up inside it. The full text with the
        // folder is given here; other tests settle for its beginning.
        f.prompter.expect(QStringLiteral("File [") + f.folder() + QString::fromLatin1(c.file) +
                          QStringLiteral("] successfully exported !"));
        const EbayRunOutcome out = c.run(f, c.separator);
        QCOMPARE(out.end, EbayRunOutcome::End::Finished);
        QCOMPARE(f.file(QString::fromLatin1(c.file)), codePage == "windows-1251" ? c.cp1251 : c.cp1252);
        QVERIFY(f.prompter.verify());
        // The table is the one entry in the folder, so no temporary file was left behind.
        QCOMPARE(f.files(), QStringList{QString::fromLatin1(c.file)});
        QVERIFY(!f.running.isSet());
        QVERIFY(!f.display.progressVisible);
        // The last line is compared rather than the first, because a cars run without a ticked
        // brand logs its remark about the brands ahead of the start line.
        QCOMPARE(f.log.lines().last(), QStringLiteral("%1\r\r             >>>>> START EXPORT TABLE [%2]\r")
                                           .arg(logDateTimeText(f.clock.at), QString::fromLatin1(c.file)));
    }

    void carsLogWhenNoBrandIsTicked_data() {
        QTest::addColumn<EbaySelection>("brands");
        QTest::addColumn<bool>("logged");
        QTest::addColumn<QByteArray>("types");
        // None ticked and all ticked export the same types; what differs is the log line.
        QTest::addRow("none ticked: logged, every brand") << EbaySelection{{}, 2} << true << QByteArray("1001 1002 1003");
        QTest::addRow("every brand ticked: no condition") << EbaySelection{{1, 2}, 2} << false << QByteArray("1001 1002 1003");
        QTest::addRow("one ticked") << EbaySelection{{2}, 2} << false << QByteArray("1003");
    }
    // Checks the selection in three places: the log line, the brand condition in the query text
    // and the types that reach the file.
    void carsLogWhenNoBrandIsTicked() {
        QFETCH(EbaySelection, brands);
        QFETCH(bool, logged);
        QFETCH(QByteArray, types);
        EbayRunFixture f = fixture();
        f.prompter.expect(QStringLiteral("File ["));
        EbayCarsOptions o = carsDefaults();
        o.brands = brands;
        EbayRunServices s = f.services();
        runSingleTable(EbayTableCars::table(), o, f.common(), s);
        // The two blanks after "brands" belong to the logged text; the comparison is exact.
        const QString line = logDateTimeText(f.clock.at) +
                             QStringLiteral(" : No selected brands  in the list of vehicles, by default take all brands !");
        QCOMPARE(f.log.lines().contains(line), logged);
        // The condition must appear exactly when the selection yields an id list. An empty "IN ()"
        // would otherwise match no vehicle or fail as SQL.
        QCOMPARE(EbayTableCars::query(o).contains(QStringLiteral("MFA_ID IN (")), !brands.idList().isEmpty());
        QByteArrayList ids;
        // mid(1) skips the header, and the empty piece after the last line feed is passed over.
        // Cutting at the first semicolon also drops the CR that the split leaves at the end of
        // each line.
        for (const QByteArray& line : f.file(QStringLiteral("TableDataCars.csv")).split('\n').mid(1))
            if (!line.isEmpty())
                ids << line.left(line.indexOf(';'));
        QCOMPARE(ids.join(' '), types);
    }

    // The k-type filter is loaded after the rows' own query opened; the rows still come whole.
    void carsKTypeFilter_data() {
        QTest::addColumn<QByteArray>("list");
        QTest::addColumn<QByteArray>("rows");
        QTest::addColumn<QString>("logged");
        // Text, a negative number and an unknown type are passed over without a log line; 1002
        // alone takes effect.
        QTest::addRow("one listed type among bad lines") << QByteArray("1002\r\nabc\r\n-5\r\n99999\r\n")
                                                         << QByteArray("1002;\"AUDI\"\r\n") << QString();
        // The query did find rows, so the file is written with its header alone and the run counts
        // as finished, unlike a query without rows, which ends as Empty.
        QTest::addRow("a filter that excludes every type") << QByteArray("1\r\n") << QByteArray() << QString();
        // An empty list file is reported in the log and then treated as no filter, so that it does
        // not silently empty the table. The expected bytes rely on the default code page, as this
        // test sets none.
        QTest::addRow("an empty list lets every type pass")
            << QByteArray() << QByteArray("1001;\"AUDI\"\r\n1002;\"AUDI\"\r\n1003;\"\xc7\xc8\xcb\"\r\n")
            << QStringLiteral("] is malformed data !");
    }
    void carsKTypeFilter() {
        QFETCH(QByteArray, list);
        QFETCH(QByteArray, rows);
        QFETCH(QString, logged);
        EbayRunFixture f = fixture();
        const QString path = f.folder() + QStringLiteral("ktypes.txt");
        QVERIFY(writeBytes(path, list));
        f.prompter.expect(QStringLiteral("File ["));
        EbayCarsOptions o = carsDefaults();
        // Both brands are ticked to keep the remark about missing brands out of the log; otherwise
        // the line count and the first-line check below would not hold.
        o.brands = EbaySelection{{1, 2}, 2};
        o.useKTypeFilter = true;
        o.kTypeFilterPath = path;
        EbayRunServices s = f.services();
        const EbayRunOutcome out = runSingleTable(EbayTableCars::table(), o, f.common(), s);
        QCOMPARE(out.end, EbayRunOutcome::End::Finished);
        QCOMPARE(f.file(QStringLiteral("TableDataCars.csv")), QByteArray("KType;Car Make\r\n") + rows);
        if (logged.isEmpty())
            QCOMPARE(f.log.lines().size(), 1); // the start line alone
        else
            QCOMPARE(f.log.lines().first(), EbayLog::stamped(f.clock, QStringLiteral("File-filter for types of cars [") +
                                                                          path + logged));
    }

    // The engine cell holds the catalogue's fuel text: its quotes are doubled like every other
    // text cell's, so a quote and a separator in it keep the row to the header's columns.
    void carsEngineCellQuotesTheFuel() {
        // A separate catalogue, because the update below would change the fuel text that the other
        // tests expect.
        EbayFixture own;
        {
            // The block ends the life of db before removeDatabase() is called; Qt warns that the
            // connection is still in use when a handle to it exists at that point.
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("cars-fuel"));
            db.setDatabaseName(own.databasePath());
            QVERIFY(db.open());
            QVERIFY(QSqlQuery(db).exec(QStringLiteral("UPDATE TOF_DES_TEXTS SET TEX_TEXT = 'Petrol \"Super\"; 98' "
                                                      "WHERE TEX_TEXT = 'Petrol'")));
            db.close();
        }
        QSqlDatabase::removeDatabase(QStringLiteral("cars-fuel"));
        EbayRunFixture f(EbayCatalogue::ownSession(), own.connectionString());
        f.prompter.expect(QStringLiteral("File ["));
        EbayCarsOptions o = carsDefaults();
        // Brand 1 alone keeps the expected table to types 1001 and 1002: one whose fuel text was
        // changed and one without any.
        o.brands = EbaySelection{{1}, 2};
        o.engine = o.fuel = true;
        EbayRunServices s = f.services();
        QCOMPARE(runSingleTable(EbayTableCars::table(), o, f.common(), s).end, EbayRunOutcome::End::Finished);
        QCOMPARE(f.file(QStringLiteral("TableDataCars.csv")),
                 QByteArray("KType;Car Make;Engine\r\n"
                            "1001;\"AUDI\";\"1984ccm 211HP 155KW (Petrol \"\"Super\"\"; 98)\"\r\n"
                            "1002;\"AUDI\";\"1798ccm 160HP 118KW ()\"\r\n"));
    }

    // An empty answer writes nothing and says nothing.
    void carsWithoutRowsWriteNoFile() {
        EbayRunFixture f = fixture();
        EbayCarsOptions o = carsDefaults();
        // No truck is listed for this country, so the query itself comes back empty. No prompt is
        // queued either, as none may appear.
        o.country = EbayFixture::Germany;
        o.kind = EbayCarKind::Trucks;
        EbayRunServices s = f.services();
        QCOMPARE(runSingleTable(EbayTableCars::table(), o, f.common(), s).end, EbayRunOutcome::End::Empty);
        QVERIFY(f.files().isEmpty());
        QVERIFY(f.prompter.asked().isEmpty());
        QCOMPARE(f.log.lines().size(), 1); // the line about the brands, no start line
    }

    void yearsAndMonths_data() {
        QTest::addColumn<QString>("start");
        QTest::addColumn<QString>("end");
        QTest::addColumn<QString>("years");
        QTest::addColumn<QString>("built");
        QTest::addRow("year and month") << "200903" << "201301" << "2009|2010|2011|2012|2013" << "2009/03 - 2013/01";
        // The end is blank, so the list stops at the year passed in by the test, 2026, while the
        // text for the build period stays open.
        QTest::addRow("open end runs to this year") << "202405" << "" << "2024|2025|2026" << "2024/05 - ";
        // Reversed dates give an empty list, yet the build period is still printed in the order
        // given.
        QTest::addRow("end before start") << "201301" << "200903" << "" << "2013/01 - 2009/03";
        // yearMonth puts its slash in even when a part is missing: an empty start becomes "/" and
        // "2013" without a month becomes "2013/". Without a start year there is no list.
        QTest::addRow("no number") << "" << "2013" << "" << "/ - 2013/";
    }
    void yearsAndMonths() {
        QFETCH(QString, start);
        QFETCH(QString, end);
        QFETCH(QString, years);
        QFETCH(QString, built);
        // The current year is an argument, so the result does not depend on the day the test is
        // run.
        QCOMPARE(EbayTableCars::yearList(start, end, 2026), years);
        // The blank end is handled here, because yearMonth of an empty text would give "/" instead
        // of nothing.
        QCOMPARE(EbayTableCars::yearMonth(start) + QStringLiteral(" - ") +
                     (end.trimmed().isEmpty() ? QString() : EbayTableCars::yearMonth(end)),
                 built);
    }
};

TARVELO_TEST_GUILESS_MAIN(TestEbaySeparateTables)
} // namespace ebay_separate_tables
#include "TestEbaySeparateTables.moc"
