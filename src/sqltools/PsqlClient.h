#pragma once

#include "sqltools/SqlClient.h"

// psql as the import follows it: it keeps a line's returns, ends no statement inside parentheses
// or a function's BEGIN ATOMIC body, runs its backslash commands itself (\restrict and
// \unrestrict are passed over here, any other refused) and reads COPY's data from the script
// (refused); what is open at the end of its input it rolls back.
class PsqlClient : public SqlClient {
public:
    PsqlClient() : SqlClient(SqlDialect::PostgreSql) {}
    std::unique_ptr<SqlSplitReading> newSplit(SqlReading reading) const override;
    Command statementCommand(const QString& text, const QStringList& words) const override;
    // It tells its transactions by them.
    bool readsFirstWords() const override { return true; }
};
