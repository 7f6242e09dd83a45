#pragma once

#include <QList>
#include <QString>

// The catalogue connection string. The settings keep the form the settings page builds
// (Provider=...;Password=...;User ID=...;Extended Properties="Driver={...};Database=...;UID=...;PWD=...");
// Qt's ODBC driver wants only the ODBC part. A plain ODBC string is taken as it is.
namespace CatalogueConnectionString {

struct Attribute {
    QString key;
    QString value;
};

// OleDb: the outer level of the settings form, where a value may also be enclosed in "..." or
// '...' (the quote doubled inside). Odbc: the ODBC level, where only braces enclose a value.
enum class Syntax { OleDb, Odbc };

// key=value pairs split at ';'. A value may be enclosed in {...} ('}}' stands for '}') and, in the
// OLE DB syntax, in quotes; unenclosed values are trimmed. Pieces without '=' are dropped.
QList<Attribute> parse(const QString& text, Syntax syntax = Syntax::OleDb);
// The top level of a connection string: the OLE DB syntax when it names a provider or Extended
// Properties, else the ODBC syntax.
QList<Attribute> attributes(const QString& connectionString);
// The first value of key (case-insensitive); found tells a missing key from an empty value.
QString value(const QList<Attribute>& attributes, const QString& key, bool* found = nullptr);

// An ODBC attribute value, enclosed in braces ('}' doubled) when it holds ';', '{', '}' or '"',
// or begins or ends with a quote or a blank, so that it can never end its attribute early nor be
// read as a quoted value that runs on over the attributes after it.
QString odbcValue(const QString& value);

// The ODBC connection string for the driver manager: the attributes of Extended Properties (with
// UID/PWD taken from User ID/Password when missing there), or the plain ODBC attributes, each
// value written by odbcValue(). Empty when the text holds no attribute.
QString toOdbc(const QString& connectionString);

// The ODBC driver named in a connection string of either form (braces removed).
QString driverName(const QString& connectionString);
// True when the driver is the SQLite ODBC driver ("SQLite3", "SQLite" ...).
bool isSqliteDriver(const QString& connectionString);

// The settings page's form from its fields, each trimmed. The driver always goes in braces; the
// other values are enclosed only when they hold a character that would end them early, so a
// normal string is exactly the one the Windows program built.
QString build(const QString& driver, const QString& database, const QString& login, const QString& password,
              const QString& provider);

// The string with every password attribute (Password and PWD, at either level) emptied, for the
// settings file, and the password merged back when connecting.
QString withoutPassword(const QString& connectionString);
QString withPassword(const QString& connectionString, const QString& password);

} // namespace CatalogueConnectionString
