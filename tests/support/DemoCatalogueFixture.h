#pragma once

#include "DemoCatalogue.h"
#include "catalogue/CatalogueQuery.h"
#include "catalogue/CatalogueRow.h"

#include <QDir>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QVariant>

#include <functional>

// The small demo catalogue with the rows a test adds through Qt's SQLite driver, read back the way
// the program reads it: through ODBC.
class DemoCatalogueFixture {
public:
    // Country bits: valid in every country, and in none.
    static constexpr const char* Everywhere = "1111111111";
    static constexpr const char* Nowhere = "0000000000";

    DemoCatalogueFixture() {
        QString error;
        const QString dsn = DemoCatalogue::writeSmall(m_dir.path(), &error);
        if (dsn.isEmpty())
            qFatal("fixture: %s", qPrintable(error));
        m_cs = DemoCatalogue::connectionString(dsn);
        m_name = QStringLiteral("fixture-%1").arg(quintptr(this));
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), m_name);
        db.setDatabaseName(databasePath());
        if (!db.open())
            qFatal("fixture: %s", qPrintable(db.lastError().text()));
    }
    ~DemoCatalogueFixture() {
        QSqlDatabase::database(m_name).close();
        QSqlDatabase::removeDatabase(m_name);
    }

    void exec(const QString& sql, const QVariantList& values = {}) {
        QSqlQuery q(QSqlDatabase::database(m_name));
        q.prepare(sql);
        for (const QVariant& v : values)
            q.addBindValue(v);
        if (!q.exec())
            qFatal("fixture: %s: %s", qPrintable(sql), qPrintable(q.lastError().text()));
    }
    // A part brand: supplier and brand under the same id and name.
    void partBrand(int id, const QString& name) {
        exec(QStringLiteral("INSERT INTO TOF_SUPPLIERS VALUES (?, ?)"), {id, name});
        exec(QStringLiteral("INSERT INTO TOF_BRANDS VALUES (?, ?)"), {id, name});
    }
    // A text of a designation in one language.
    void designation(int desId, int language, const QString& text) {
        exec(QStringLiteral("INSERT INTO TOF_DES_TEXTS VALUES (?, ?)"), {desId, text});
        exec(QStringLiteral("INSERT INTO TOF_DESIGNATIONS VALUES (?, ?, ?)"), {desId, language, desId});
    }

    // A query whose one row takes the catalogue a minute or so to count, whose rows take as long
    // to stream (rows: two hundred million of them): what a big brand's query is to a big catalogue.
    static QString longQuery(bool rows = false) {
        return QStringLiteral("WITH RECURSIVE C(X) AS (SELECT 1 UNION ALL SELECT X + 1 FROM C WHERE X < 200000000) "
                              "SELECT %1 FROM C")
            .arg(rows ? QStringLiteral("X") : QStringLiteral("COUNT(*)"));
    }

    QString connectionString() const { return m_cs; }
    // Qt's SQLite connection to the file, for what ODBC does not show (query plans).
    QSqlDatabase database() const { return QSqlDatabase::database(m_name); }
    // The folder the catalogue is written in, and its database file.
    QString folder() const { return m_dir.path(); }
    QString databasePath() const { return QDir(m_dir.path()).filePath(QStringLiteral("demo.sqlite")); }

    // Every row of the text, each turned into bytes by the builder.
    QList<QByteArray> rows(const QString& sql, const std::function<QByteArray(const CatalogueRow&)>& build) const {
        CatalogueQuery q(m_cs);
        q.open(sql);
        QList<QByteArray> out;
        for (; !q.eof(); q.next())
            out << build(q.row());
        return out;
    }

private:
    QTemporaryDir m_dir;
    QString m_cs;
    QString m_name;
};
