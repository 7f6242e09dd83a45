/*
 * Builds a throwaway SQLite database of vehicles, parts and their texts in a temporary folder and
 * hands tests the connection string for reading it. The constructor does the whole job in order:
 * create the tables, fill them in one transaction, close the file, write the DSN. Names are not
 * stored in the rows that use them but reached through designation ids, which lead to one text id
 * per language. A failed statement ends the test process through qFatal, so a test does not start
 * on half a database. The files last only as long as the object.
 */
#pragma once

#include "DemoCatalogue.h"

#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QVariantList>

// A small catalogue for the eBay window, read through ODBC as the program reads every catalogue.
// Country bits are ten characters, bit n at character n: Germany 1, Russia 2, the CIS group 7.
// Texts in English (4) and Russian (16).
class EbayFixture {
public:
    // The rows below also write these ids out as plain numbers, so changing a constant means
    // changing the inserted languages as well.
    static constexpr int English = 4, Russian = 16;
    // '0100000000' thus means Russia only and '1100000000' Germany and Russia. Of the bit strings
    // used below, only '1111111111' has character 7 set, so rows limited to single countries do
    // not count for the CIS group.
    static constexpr int Germany = 1, Russia = 2, Cis = 7;

    // Leaves a finished database file and DSN behind, or ends the process. The connection name is
    // given back before the end, so one fixture can be made after another in the same process.
    EbayFixture() {
        const QString db = m_dir.filePath(QStringLiteral("ebay.sqlite"));
        const QString name = QStringLiteral("ebay-fixture");
        {
            // The inner block makes this handle go out of scope before removeDatabase; Qt warns
            // that the connection is still in use if a handle or query outlives it.
            QSqlDatabase sql = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
            sql.setDatabaseName(db);
            if (!sql.open())
                qFatal("fixture: %s", qPrintable(sql.lastError().text()));
            // Without a transaction SQLite would commit each of the many inserts by itself, with a
            // disk sync each time, and building the fixture would take far longer.
            sql.transaction();
            build(sql);
            sql.commit();
        }
        QSqlDatabase::removeDatabase(name);
        QString error;
        // By now the SQLite file is committed and its connection closed, so whoever opens it
        // through the DSN sees the full data. The connection string names tof.dsn in the same
        // folder.
        if (!DemoCatalogue::writeDsn(m_dir.path(), db, &error))
            qFatal("fixture: %s", qPrintable(error));
        m_cs = DemoCatalogue::connectionString(m_dir.filePath(QStringLiteral("tof.dsn")));
    }
    // Of use only while the fixture lives, because the DSN and the database it leads to are
    // deleted with the temporary folder.
    QString connectionString() const { return m_cs; }
    // The SQLite file behind it, for tests that add rows of their own before connecting.
    QString databasePath() const { return m_dir.filePath(QStringLiteral("ebay.sqlite")); }
    // A trading-group tree deeper than the catalogue's usual few levels: twelve nodes 20 to 31 below
    // Engine (2), each the child of the one before, and apart from the tree a loop of two nodes 40
    // and 41; the deepest node and 41 hold the generic article 2 (BOSCH's article 101).
    void addDeepTree() const {
        // The method is const because it changes the file and no member. It can run only once per
        // fixture: a second call would insert node 20 again, break the primary key and end the
        // process.
        const QString name = QStringLiteral("ebay-fixture-tree");
        {
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
            db.setDatabaseName(databasePath());
            if (!db.open())
                qFatal("fixture: %s", qPrintable(db.lastError().text()));
            // Node 20 gets parent 2, node 21 gets 20, and so on to 31 with parent 30. They share
            // designation 301, so each is called Engine and only the ids tell them apart.
            for (int id = 20; id <= 31; ++id)
                exec(db, QStringLiteral("INSERT INTO TOF_SEARCH_TREE VALUES (?, ?, ?, 301, ?)"),
                     {id, id == 20 ? 2 : id - 1, id - 17, id});
            // Each of the two names the other as its parent and neither has a NULL parent, so a
            // walk from 41 upwards goes 40, 41, 40 and does not end unless the walker limits its
            // steps or remembers visited nodes.
            exec(db, QStringLiteral("INSERT INTO TOF_SEARCH_TREE VALUES (40, 41, 2, 301, 1), (41, 40, 2, 301, 2)"));
            // TOF_LINK_ART_GA ties generic article 2 to article 100 as well as to 101, while in
            // TOF_LINK_ART only 101 has it. Which articles turn up under these nodes therefore
            // depends on the table a query goes through.
            exec(db, QStringLiteral("INSERT INTO TOF_LINK_GA_STR VALUES (31, 2), (41, 2)"));
        }
        QSqlDatabase::removeDatabase(name);
    }

private:
    // Runs one statement with its values bound by position, so there must be as many values as
    // question marks, in the same order. Binding lets texts with quotes go in without escaping. An
    // error in prepare is not looked at there but surfaces when exec fails.
    static void exec(QSqlDatabase& db, const QString& sql, const QVariantList& values = {}) {
        QSqlQuery q(db);
        q.prepare(sql);
        for (const QVariant& v : values)
            q.addBindValue(v);
        if (!q.exec())
            qFatal("fixture: %s: %s", qPrintable(sql), qPrintable(q.lastError().text()));
    }
    static QString u(const char* utf8) { return QString::fromUtf8(utf8); }

    // A designation with its English and Russian texts (text ids 10 * id and 10 * id + 1).
    static void des(QSqlDatabase& db, int id, const QString& en, const QVariant& ru) {
        // Designation 100 gets texts 1000 and 1001. With ten text ids set aside per designation,
        // and cds using endings 2 and 3, the two helpers cannot collide in the TEX_ID key even for
        // equal ids.
        exec(db, QStringLiteral("INSERT INTO TOF_DES_TEXTS VALUES (?, ?)"), {id * 10, en});
        exec(db, QStringLiteral("INSERT INTO TOF_DESIGNATIONS VALUES (?, ?, ?)"), {id, English, id * 10});
        // A null Russian text leaves out the designation row too, rather than storing an empty
        // text, so a lookup in Russian finds no row. Designations 203, 701 and 713 are made this
        // way.
        if (!ru.isNull()) {
            exec(db, QStringLiteral("INSERT INTO TOF_DES_TEXTS VALUES (?, ?)"), {id * 10 + 1, ru});
            exec(db, QStringLiteral("INSERT INTO TOF_DESIGNATIONS VALUES (?, ?, ?)"), {id, Russian, id * 10 + 1});
        }
    }
    // A country designation (text ids 10 * id + 2 and + 3) for the countries of bits.
    static void cds(QSqlDatabase& db, int id, const QString& en, const QString& ru, const char* bits) {
        // Unlike des, both languages are required here, and both rows get the same country bits.
        // Designation 400 gets texts 4002 and 4003.
        exec(db, QStringLiteral("INSERT INTO TOF_DES_TEXTS VALUES (?, ?)"), {id * 10 + 2, en});
        exec(db, QStringLiteral("INSERT INTO TOF_DES_TEXTS VALUES (?, ?)"), {id * 10 + 3, ru});
        exec(db, QStringLiteral("INSERT INTO TOF_COUNTRY_DESIGNATIONS VALUES (?, ?, ?, ?)"),
             {id, English, id * 10 + 2, QString::fromLatin1(bits)});
        exec(db, QStringLiteral("INSERT INTO TOF_COUNTRY_DESIGNATIONS VALUES (?, ?, ?, ?)"),
             {id, Russian, id * 10 + 3, QString::fromLatin1(bits)});
    }

    // Creates the tables first and then fills them. No foreign keys are declared, so SQLite
    // accepts links to rows that do not exist; a mistyped id shows up only as data missing from a
    // query.
    static void build(QSqlDatabase& db) {
        // Most inserts below name no columns and so rely on this column order and count. A column
        // added to a table here makes such inserts fail until each row has a value for it.
        const char* schema[] = {
            "CREATE TABLE TOF_LANGUAGES (LNG_ID INTEGER PRIMARY KEY, LNG_DES_ID INTEGER, LNG_CODEPAGE VARCHAR(255))",
            "CREATE TABLE TOF_COUNTRIES (COU_ID INTEGER PRIMARY KEY, COU_DES_ID INTEGER, COU_CURRENCY_CODE VARCHAR(255))",
            "CREATE TABLE TOF_DESIGNATIONS (DES_ID INTEGER, DES_LNG_ID INTEGER, DES_TEX_ID INTEGER)",
            "CREATE TABLE TOF_DES_TEXTS (TEX_ID INTEGER PRIMARY KEY, TEX_TEXT VARCHAR(255))",
            "CREATE TABLE TOF_COUNTRY_DESIGNATIONS (CDS_ID INTEGER, CDS_LNG_ID INTEGER, CDS_TEX_ID INTEGER, "
            "CDS_CTM VARCHAR(255))",
            "CREATE TABLE TOF_MANUFACTURERS (MFA_ID INTEGER PRIMARY KEY, MFA_BRAND VARCHAR(255), MFA_PC_MFC INTEGER, "
            "MFA_CV_MFC INTEGER, MFA_PC_CTM VARCHAR(255), MFA_CV_CTM VARCHAR(255))",
            "CREATE TABLE TOF_MODELS (MOD_ID INTEGER PRIMARY KEY, MOD_MFA_ID INTEGER, MOD_CDS_ID INTEGER, "
            "MOD_PCON_START INTEGER, MOD_PCON_END INTEGER, MOD_PC INTEGER, MOD_CV INTEGER, MOD_PC_CTM VARCHAR(255), "
            "MOD_CV_CTM VARCHAR(255))",
            "CREATE TABLE TOF_TYPES (TYP_ID INTEGER PRIMARY KEY, TYP_MOD_ID INTEGER, TYP_CDS_ID INTEGER, "
            "TYP_MMT_CDS_ID INTEGER, TYP_PCON_START INTEGER, TYP_PCON_END INTEGER, TYP_KW_FROM INTEGER, "
            "TYP_HP_FROM INTEGER, TYP_CCM INTEGER, TYP_KV_FUEL_DES_ID INTEGER, TYP_KV_BODY_DES_ID INTEGER, "
            "TYP_KV_MODEL_DES_ID INTEGER, TYP_CTM VARCHAR(255))",
            "CREATE TABLE TOF_SUPPLIERS (SUP_ID INTEGER PRIMARY KEY, SUP_BRAND VARCHAR(255))",
            "CREATE TABLE TOF_BRANDS (BRA_ID INTEGER PRIMARY KEY, BRA_BRAND VARCHAR(255))",
            "CREATE TABLE TOF_SUPPLIER_ADDRESSES (SAD_SUP_ID INTEGER, SAD_NAME1 VARCHAR(255), SAD_NAME2 VARCHAR(255), "
            "SAD_STREET1 VARCHAR(255), SAD_STREET2 VARCHAR(255), SAD_POB VARCHAR(255), SAD_POSTAL_CODE_PLACE "
            "VARCHAR(255), SAD_POSTAL_CODE_POB VARCHAR(255), SAD_CITY1 VARCHAR(255), SAD_CITY2 VARCHAR(255), "
            "SAD_TEL VARCHAR(255), SAD_FAX VARCHAR(255), SAD_EMAIL VARCHAR(255), SAD_WEB VARCHAR(255))",
            "CREATE TABLE TOF_GENERIC_ARTICLES (GA_ID INTEGER PRIMARY KEY, GA_DES_ID INTEGER, GA_DES_ID_STANDARD "
            "INTEGER, GA_DES_ID_ASSEMBLY INTEGER)",
            "CREATE TABLE TOF_SEARCH_TREE (STR_ID INTEGER PRIMARY KEY, STR_ID_PARENT INTEGER, STR_LEVEL INTEGER, "
            "STR_DES_ID INTEGER, STR_SORT INTEGER)",
            "CREATE TABLE TOF_ARTICLES (ART_ID INTEGER PRIMARY KEY, ART_ARTICLE_NR VARCHAR(255), ART_SUP_ID INTEGER, "
            "ART_COMPLETE_DES_ID INTEGER, ART_CTM VARCHAR(255))",
            "CREATE TABLE TOF_ART_LOOKUP (ARL_ART_ID INTEGER, ARL_SEARCH_NUMBER VARCHAR(255), ARL_KIND VARCHAR(1), "
            "ARL_BRA_ID INTEGER, ARL_DISPLAY_NR VARCHAR(255), ARL_SORT INTEGER, ARL_CTM VARCHAR(255))",
            "CREATE TABLE TOF_SUPERSEDED_ARTICLES (SUA_ART_ID INTEGER, SUA_NUMBER VARCHAR(255), SUA_CTM VARCHAR(255))",
            "CREATE TABLE TOF_ART_COUNTRY_SPECIFICS (ACS_ART_ID INTEGER, ACS_KV_STATUS_DES_ID INTEGER, "
            "ACS_CTM VARCHAR(255))",
            "CREATE TABLE TOF_CRITERIA (CRI_ID INTEGER PRIMARY KEY, CRI_DES_ID INTEGER, CRI_TYPE VARCHAR(1))",
            "CREATE TABLE TOF_ARTICLE_CRITERIA (ACR_ART_ID INTEGER, ACR_CRI_ID INTEGER, ACR_VALUE VARCHAR(255), "
            "ACR_KV_DES_ID INTEGER, ACR_SORT INTEGER, ACR_CTM VARCHAR(255))",
            "CREATE TABLE TOF_LA_CRITERIA (LAC_LA_ID INTEGER, LAC_CRI_ID INTEGER, LAC_VALUE VARCHAR(255), "
            "LAC_KV_DES_ID INTEGER, LAC_SORT INTEGER, LAC_CTM VARCHAR(255))",
            "CREATE TABLE TOF_LINK_ART (LA_ID INTEGER PRIMARY KEY, LA_ART_ID INTEGER, LA_GA_ID INTEGER, "
            "LA_CTM VARCHAR(255))",
            "CREATE TABLE TOF_LINK_LA_TYP (LAT_TYP_ID INTEGER, LAT_LA_ID INTEGER, LAT_GA_ID INTEGER, LAT_SUP_ID "
            "INTEGER, LAT_CTM VARCHAR(255))",
            "CREATE TABLE TOF_LINK_ART_GA (LAG_ART_ID INTEGER, LAG_GA_ID INTEGER)",
            "CREATE TABLE TOF_LINK_GA_STR (LGS_STR_ID INTEGER, LGS_GA_ID INTEGER)",
        };
        // The SQLite driver takes one statement per query, so each array entry must hold exactly
        // one.
        for (const char* s : schema)
            exec(db, QString::fromLatin1(s));

        // Languages and countries.
        des(db, 100, u("English"), u("Английский"));
        des(db, 101, u("Russian"), u("Русский"));
        exec(db, QStringLiteral("INSERT INTO TOF_LANGUAGES VALUES (4, 100, '1252'), (16, 101, '1251')"));
        des(db, 110, u("Germany"), u("Германия"));
        des(db, 111, u("Russia"), u("Россия"));
        des(db, 112, u("CIS"), u("СНГ"));
        // The CIS group has no currency, the case of a country row with NULL in that column.
        exec(db, QStringLiteral("INSERT INTO TOF_COUNTRIES VALUES (1, 110, 'EUR'), (2, 111, 'RUB'), (7, 112, NULL)"));

        // Brands and their supplier addresses: 10 with one street, 11 with several fields, 12
        // with only blank fields, 13 without an address.
        const QVariantList brands[] = {{10, u("BOSCH")}, {11, u("ЛАДА")}, {12, u("Say \"Hi\"; Ltd")}, {13, u("MANN")}};
        // Brand and supplier share the id, so 10 leads to BOSCH from an article's supplier as well
        // as from the brand of a lookup number.
        for (const QVariantList& b : brands) {
            exec(db, QStringLiteral("INSERT INTO TOF_BRANDS VALUES (?, ?)"), b);
            exec(db, QStringLiteral("INSERT INTO TOF_SUPPLIERS VALUES (?, ?)"), b);
        }
        exec(db, QStringLiteral("INSERT INTO TOF_SUPPLIER_ADDRESSES (SAD_SUP_ID, SAD_STREET1) VALUES (10, ?)"),
             {u("Main st. 1")});
        // Columns not named stay NULL. The name contains quotes and the telephone number has a
        // blank at each end, so a reader that trims or quotes fields gives visibly different
        // output.
        exec(db,
             QStringLiteral("INSERT INTO TOF_SUPPLIER_ADDRESSES (SAD_SUP_ID, SAD_NAME1, SAD_CITY1, SAD_TEL, SAD_WEB) "
                            "VALUES (11, ?, ?, ?, ?)"),
             {u("Завод \"ВАЗ\""), u("Тольятти"), u(" +7 123 "), u("lada.ru")});
        // Three kinds of nothing in one row: an empty string, a string of blanks, and NULL in the
        // columns left out. An address row exists, yet no field has anything to show.
        exec(db, QStringLiteral("INSERT INTO TOF_SUPPLIER_ADDRESSES (SAD_SUP_ID, SAD_NAME1, SAD_STREET1) VALUES (12, "
                                "'', '  ')"));

        // Generic articles: name, standard name, assembly group.
        des(db, 200, u("Brake Hose"), u("Тормозной шланг"));
        des(db, 201, u("Hose"), u("Шланг"));
        des(db, 202, u("Brake System"), u("Тормозная система"));
        des(db, 203, u("Pump \"X\""), QVariant());
        // The second row lacks a standard name (NULL), and its own name, 203, has no Russian text
        // and contains quotes. Both rows belong to the same assembly group, 202.
        exec(db, QStringLiteral("INSERT INTO TOF_GENERIC_ARTICLES VALUES (1, 200, 201, 202), (2, 203, NULL, 202)"));

        // Search tree: 1 Brakes > (3 Discs > 5 Front, 6 Rear), (4 Pads); 2 Engine without children.
        des(db, 300, u("Brakes"), u("Тормоза"));
        des(db, 301, u("Engine"), u("Двигатель"));
        des(db, 302, u("Discs"), u("Диски"));
        des(db, 303, u("Pads"), u("Колодки"));
        des(db, 304, u("Front"), u("Передние"));
        des(db, 305, u("Rear"), u("Задние"));
        // The values are id, parent, level, designation and sort. Node 5 is therefore a child of 3
        // on level 3, and nodes 1 and 2 are roots because their parent is NULL. Sort numbers start
        // again at 1 under each parent.
        exec(db, QStringLiteral("INSERT INTO TOF_SEARCH_TREE VALUES (1, NULL, 1, 300, 1), (2, NULL, 1, 301, 2), "
                                "(3, 1, 2, 302, 1), (4, 1, 2, 303, 2), (5, 3, 3, 304, 1), (6, 3, 3, 305, 2)"));

        // Vehicles. AUDI: passenger cars in Germany and Russia; ЗИЛ: trucks in Russia; VW:
        // passenger cars in Germany only.
        exec(db, QStringLiteral("INSERT INTO TOF_MANUFACTURERS VALUES (1, 'AUDI', 1, 0, '1100000000', '0000000000'), "
                                "(2, ?, 0, 1, '0000000000', '0100000000'), (3, 'VW', 1, 0, '1000000000', '0000000000')"),
             {u("ЗИЛ")});
        cds(db, 400, u("A4 \"B8\""), u("А4"), "1100000000");
        cds(db, 401, u("130"), u("130"), "0100000000");
        cds(db, 402, u("Golf"), u("Гольф"), "1000000000");
        // Each model repeats the flags and country bits of its manufacturer, and model 20 has no
        // end. The bits must stay in step with those of designations 400 to 402, or a model would
        // be offered in a country where it has no name.
        exec(db, QStringLiteral("INSERT INTO TOF_MODELS VALUES (10, 1, 400, 200711, 201512, 1, 0, '1100000000', "
                                "'0000000000'), (20, 2, 401, 196401, NULL, 0, 1, '0000000000', '0100000000'), "
                                "(30, 3, 402, 200810, 201212, 1, 0, '1000000000', '0000000000')"));
        cds(db, 500, u("2.0 TFSI"), u("2.0 ТФСИ"), "1100000000");
        cds(db, 501, u("B8 \"Avant\""), u("Б8"), "1100000000");
        cds(db, 502, u("1.8"), u("1.8"), "1100000000");
        cds(db, 503, u("6.0"), u("6.0"), "0100000000");
        cds(db, 504, u("1.4 TSI"), u("1.4 TSI"), "1000000000");
        des(db, 600, u("Coupe"), u("Купе"));
        des(db, 601, u("Saloon"), u("Седан"));
        des(db, 602, u("Petrol"), u("Бензин"));
        des(db, 603, u("Diesel"), u("Дизель"));
        // 1001: everything; 1002: no end, no body kind (the model kind instead), no fuel text; 1003:
        // the truck; 1004: the German-only car.
        exec(db, QStringLiteral("INSERT INTO TOF_TYPES VALUES "
                                "(1001, 10, 500, 501, 200903, 201301, 155, 211, 1984, 602, 600, 601, '1100000000'), "
                                "(1002, 10, 502, 501, 201105, NULL, 118, 160, 1798, NULL, NULL, 601, '1100000000'), "
                                "(1003, 20, 503, NULL, 196401, 199012, 110, 150, 6000, 603, NULL, NULL, '0100000000'), "
                                "(1004, 30, 504, NULL, 200810, 201212, 90, 122, 1390, 602, 600, NULL, '1000000000')"));
        // The column comes after the insert above, whose rows carry 13 values for the 13 columns
        // the table had until then.
        exec(db, QStringLiteral("ALTER TABLE TOF_TYPES ADD COLUMN TYP_SORT INTEGER"));
        // Gives 999 for type 1001 down to 996 for 1004, so sorting by TYP_SORT yields the reverse
        // of the id order and a query that sorts by the wrong column is noticed.
        exec(db, QStringLiteral("UPDATE TOF_TYPES SET TYP_SORT = 2000 - TYP_ID"));
        // Runs inside the constructor's transaction, like the rest of build, and uses brands,
        // generic articles, tree nodes and types inserted above.
        articles(db);
    }

    // Articles of the part tables. BOSCH (10): 100 with every kind of data, 101 with a quote in its
    // number and a criterion, 102 sold in Germany only; "Say "Hi"; Ltd" (12): 103 without a generic
    // article; ЛАДА (11): 600 plain articles 2000 to 2599; MANN (13): none.
    static void articles(QSqlDatabase& db) {
        des(db, 700, u("Oil filter"), u("Масляный фильтр"));
        des(db, 701, u("Brake hose \"front\""), QVariant());
        des(db, 710, u("Diameter"), u("Диаметр"));
        des(db, 711, u("Thread"), u("Резьба"));
        des(db, 712, u("Material"), u("Материал"));
        des(db, 713, u("Length"), QVariant());
        des(db, 720, u("Steel"), u("Сталь"));
        des(db, 730, u("Normal"), u("Нормальный"));
        des(db, 740, u("Fitting position"), u("Место установки"));
        des(db, 741, u("Front axle"), u("Передняя ось"));
        // A criterion's value is either text or a key: material has NULL as its value and points
        // to designation 720, Steel. Criterion 2 occurs for article 100 on the article itself
        // (M20x1.5) and on its vehicle link (M8). The number B 41 is both a trade number and a
        // superseded number of 100, so a merged list meets it twice.
        const char* rows[] = {
            "INSERT INTO TOF_ARTICLES VALUES (100, '0 986 452 041', 10, 700, '1100000000'), "
            "(101, 'F 026 \"X\"', 10, 701, '0100000000'), (102, 'DE-ONLY', 10, 700, '1000000000'), "
            "(103, '2101-1012005', 12, 700, '0100000000')",
            // EANs (a smaller one in Germany only), trade numbers, original and other numbers.
            "INSERT INTO TOF_ART_LOOKUP VALUES (100, '4047024123456', '5', NULL, '4047024123456', 1, '1111111111'), "
            "(100, '1000000000000', '5', NULL, '1000000000000', 2, '1000000000'), "
            "(100, 'B41', '2', NULL, 'B 41', 1, '1111111111'), (100, 'A40', '2', NULL, 'A-40', 2, '1111111111'), "
            "(100, '21011012005', '3', 11, '2101-1012005', 1, '1111111111'), "
            "(100, 'W9142', '4', 13, 'W 914/2', 1, '1111111111'), "
            "(100, 'Z1', '4', 10, 'Z 1', 1, '1000000000'), "
            "(101, '5901234123457', '5', NULL, '5901234123457', 1, '0100000000')",
            "INSERT INTO TOF_SUPERSEDED_ARTICLES VALUES (100, 'OLD 7', '1111111111'), (100, 'B 41', '1111111111')",
            "INSERT INTO TOF_ART_COUNTRY_SPECIFICS VALUES (100, 730, '1111111111')",
            "INSERT INTO TOF_CRITERIA VALUES (1, 710, 'N'), (2, 711, 'A'), (3, 712, 'K'), (4, 713, 'N'), (5, 740, 'K')",
            // 100: diameter, thread, material by key, a German-only length and the diameter again.
            "INSERT INTO TOF_ARTICLE_CRITERIA VALUES (100, 1, '76', NULL, 1, '1111111111'), "
            "(100, 2, 'M20x1.5', NULL, 2, '1111111111'), (100, 3, NULL, 720, 3, '1111111111'), "
            "(100, 4, '120', NULL, 4, '1000000000'), (100, 1, '76', NULL, 5, '1111111111'), "
            "(101, 2, 'M10 \"fine\"', NULL, 1, '1111111111')",
            "INSERT INTO TOF_LINK_ART_GA VALUES (100, 2), (100, 1), (101, 2)",
            "INSERT INTO TOF_LINK_GA_STR VALUES (4, 1), (5, 2)",
            // 100 fits the two AUDI types and the truck; 101 only the German VW.
            "INSERT INTO TOF_LINK_ART VALUES (1, 100, 1, '1111111111'), (2, 101, 2, '1111111111')",
            "INSERT INTO TOF_LINK_LA_TYP VALUES (1001, 1, 1, 10, '1111111111'), (1002, 1, 1, 10, '1111111111'), "
            "(1003, 1, 1, 10, '1111111111'), (1004, 2, 2, 10, '1111111111')",
            "INSERT INTO TOF_LA_CRITERIA VALUES (1, 5, NULL, 741, 1, '1111111111'), (1, 2, 'M8', NULL, 2, '1111111111')",
        };
        for (const char* r : rows)
            exec(db, QString::fromUtf8(r));
        // Prepared once and run 600 times. After each exec, addBindValue starts again at the first
        // question mark, so the two values must be added in this order in each round.
        QSqlQuery q(db);
        q.prepare(QStringLiteral("INSERT INTO TOF_ARTICLES VALUES (?, ?, 11, 700, '0100000000')"));
        // Numbers run from L-2000 to L-2599, for Russia only and with the shared designation 700.
        // These articles get no lookup numbers, criteria or links, so they add bulk to supplier 11
        // without touching the other cases.
        for (int id = 2000; id < 2600; ++id) {
            q.addBindValue(id);
            q.addBindValue(QStringLiteral("L-%1").arg(id));
            if (!q.exec())
                qFatal("fixture: %s", qPrintable(q.lastError().text()));
        }
    }

    // Owns the folder with the database and the DSN and deletes it on destruction, so tests should
    // close their connections first: Windows does not delete a file that is still open. It also
    // makes the fixture non-copyable.
    QTemporaryDir m_dir;
    // Set as the last step of the constructor, once the DSN has been written.
    QString m_cs;
};
