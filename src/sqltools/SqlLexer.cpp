#include "sqltools/SqlLexer.h"

SqlDialect dialectOfDriver(const QString& driverName) {
    if (driverName == QLatin1String("QMYSQL") || driverName == QLatin1String("QMARIADB"))
        return SqlDialect::MySql;
    if (driverName == QLatin1String("QPSQL"))
        return SqlDialect::PostgreSql;
    if (driverName == QLatin1String("QSQLITE"))
        return SqlDialect::Sqlite;
    if (driverName == QLatin1String("QIBASE"))
        return SqlDialect::Firebird;
    return SqlDialect::Standard;
}

SqlReading defaultReading(SqlDialect dialect) {
    SqlReading r;
    r.backslashEscapes = dialect == SqlDialect::MySql;
    return r;
}
