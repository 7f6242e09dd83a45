#pragma once

#include "DemoCatalogue.h"

#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>

inline constexpr int Country = 2;

// A catalogue of a few articles, read through ODBC as the program reads every catalogue.
// Country 2 is bit 2 of the "_CTM" texts; article 106 is not sold there.
class BuilderCatalogue {
public:
    BuilderCatalogue() {
        const QString db = m_dir.filePath(QStringLiteral("builder.sqlite"));
        const QString name = QStringLiteral("builder-fixture");
        {
            QSqlDatabase sql = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
            sql.setDatabaseName(db);
            if (!sql.open())
                qFatal("fixture: %s", qPrintable(sql.lastError().text()));
            exec(sql, "CREATE TABLE TOF_BRANDS (BRA_ID INTEGER PRIMARY KEY, BRA_BRAND VARCHAR(255))");
            exec(sql, "CREATE TABLE TOF_ARTICLES (ART_ID INTEGER PRIMARY KEY, ART_ARTICLE_NR VARCHAR(255), "
                      "ART_SUP_ID INTEGER, ART_DES_ID INTEGER, ART_COMPLETE_DES_ID INTEGER, ART_CTM VARCHAR(255))");
            exec(sql, "CREATE TABLE TOF_ART_LOOKUP (ARL_ART_ID INTEGER, ARL_SEARCH_NUMBER VARCHAR(255), "
                      "ARL_KIND VARCHAR(255), ARL_BRA_ID INTEGER, ARL_DISPLAY_NR VARCHAR(255), ARL_SORT INTEGER, "
                      "ARL_CTM VARCHAR(255))");
            const QVariantList brands[] = {
                {10, "BOSCH"}, {11, QString::fromUtf8("ЛАДА")}, {12, "O'NEIL \"X\""}, {13, "MANN"}};
            for (const QVariantList& b : brands)
                exec(sql, "INSERT INTO TOF_BRANDS VALUES (?, ?)", b);
            const QVariantList articles[] = {{101, "0 986 452 041", 10, "11"}, {102, "2101-3501070", 11, "11"},
                                             {103, "W 712/75", 13, "11"},      {104, "W 712/75", 13, "11"},
                                             {105, "AB-12", 12, "11"},         {106, "X1", 10, "10"},
                                             {107, "Z-107", 13, "11"},         {108, "Z-108", 13, "11"}};
            for (const QVariantList& a : articles)
                exec(sql, "INSERT INTO TOF_ARTICLES (ART_ID, ART_ARTICLE_NR, ART_SUP_ID, ART_CTM) VALUES (?, ?, ?, ?)",
                     a);
            // Only 104 has the search number: it settles the two articles of the same number.
            // The cross numbers: 107 and 108 under BOSCH, 101 under another brand.
            const QVariantList lookups[] = {{104, "W71275", "1", 13, "11"},
                                            {103, "W71275X", "1", 13, "11"},
                                            {108, "OE555", "4", 10, "11"},
                                            {107, "OE555", "3", 10, "11"},
                                            {101, "OE555", "3", 11, "11"}};
            for (const QVariantList& l : lookups)
                exec(sql,
                     "INSERT INTO TOF_ART_LOOKUP (ARL_ART_ID, ARL_SEARCH_NUMBER, ARL_KIND, ARL_BRA_ID, ARL_CTM) "
                     "VALUES (?, ?, ?, ?, ?)",
                     l);
        }
        QSqlDatabase::removeDatabase(name);
        QString error;
        if (!DemoCatalogue::writeDsn(m_dir.path(), db, &error))
            qFatal("fixture: %s", qPrintable(error));
        m_cs = DemoCatalogue::connectionString(m_dir.filePath(QStringLiteral("tof.dsn")));
    }
    QString connectionString() const { return m_cs; }

private:
    static void exec(QSqlDatabase& db, const char* sql, const QVariantList& values = {}) {
        QSqlQuery q(db);
        q.prepare(QString::fromLatin1(sql));
        for (const QVariant& v : values)
            q.addBindValue(v);
        if (!q.exec())
            qFatal("fixture: %s: %s", sql, qPrintable(q.lastError().text()));
    }
    QTemporaryDir m_dir;
    QString m_cs;
};
