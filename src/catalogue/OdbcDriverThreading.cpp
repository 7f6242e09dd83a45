/*
 * Turns a connection string into a driver name, going through the data source's odbc.ini entry
 * when no driver is given, and reads that name's section of odbcinst.ini; a lookup that finds
 * nothing ends in 0.
 */
#include "catalogue/OdbcDriverThreading.h"

#include "catalogue/CatalogueConnectionString.h"

#include <QByteArray>

#include <odbcinst.h>

namespace {

QString profileString(const QString& section, const char* key, const char* file) {
    const QByteArray s = section.toUtf8();
    char value[256] = {};
    const int n = SQLGetPrivateProfileString(s.constData(), key, "", value, int(sizeof(value)), file);
    // The length is capped at 255, so a larger returned count cannot read past the buffer.
    return n > 0 ? QString::fromUtf8(value, qMin(n, int(sizeof(value)) - 1)).trimmed() : QString();
}

} // namespace

int odbcDriverThreading(const QString& connectionString) {
    using namespace CatalogueConnectionString;
    const QList<Attribute> attrs = parse(toOdbc(connectionString), Syntax::Odbc);
    QString driver = value(attrs, QStringLiteral("Driver")).trimmed();
    if (driver.isEmpty()) {
        const QString dsn = value(attrs, QStringLiteral("DSN")).trimmed();
        if (!dsn.isEmpty())
            driver = profileString(dsn, "Driver", "odbc.ini");
    }
    // {SQLite3} becomes SQLite3, the form section names take.
    if (driver.startsWith(QLatin1Char('{')) && driver.endsWith(QLatin1Char('}')))
        driver = driver.mid(1, driver.size() - 2);
    // A driver given as a library path has no entry to hold a level.
    if (driver.isEmpty() || driver.contains(QLatin1Char('/')))
        return 0;
    // Text that is no number gives 0 too.
    return profileString(driver, "Threading", "odbcinst.ini").toInt();
}
