#pragma once

#include "sqltools/SqlScriptRunner.h"

#include <QSqlDatabase>

#include <memory>

// The runner for a Firebird connection of Qt's driver; null where it gives no handle.
std::unique_ptr<SqlScriptRunner> firebirdScriptRunner(QSqlDatabase db);
