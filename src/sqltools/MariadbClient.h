#pragma once

#include "sqltools/SqlClient.h"

// The mariadb client as the import follows it: it takes one return before a line feed out of a
// line, ends statements at its DELIMITER alone (a command at a line's start), takes "--" as a
// comment only before a blank and "#" to the line's end, takes plain comments out itself but
// sends conditional ones, drops the control characters at a statement's end, and runs its own
// commands (refused here); what is open at the end of its input it rolls back.
class MariadbClient : public SqlClient {
public:
    MariadbClient() : SqlClient(SqlDialect::MySql) {}
    Returns returnsBeforeLineFeed() const override { return Returns::One; }
    std::unique_ptr<SqlSplitReading> newSplit(SqlReading reading) const override;
    // sql_mode sets the reading of backslashes and of double quotes.
    QList<SqlReading> readingsOf(SqlReading known) const override;
    Command statementCommand(const QString& text, const QStringList& words) const override;
    // It tells its commands by them.
    bool readsFirstWords() const override { return true; }
};
