#pragma once

#include <QString>

// The catalogue password kept out of the settings file. It lives in an owner-only file beside
// the settings file ("SetAdminDorventa.credentials", INI form, section SET_QVR): PASS holds the
// password field of the settings page, CONNECTIONSTRING_PASSWORD the password of the saved
// connection string. The settings file keeps the string with its password emptied and PASS empty.
namespace CatalogueCredentials {

inline const char* const FileName = "SetAdminDorventa.credentials";

QString filePath();

struct Stored {
    QString pass;               // the password field
    QString connectionPassword; // the password of the saved connection string
};

// What the file holds; empty values when it is missing.
Stored load();
// Writes the file readable and writable by its owner only. False with the reason (never the
// password) when it cannot.
bool store(const Stored& values, QString* error = nullptr);

// The password a connection string carries (Password, else the PWD of its ODBC part); empty when
// it has none.
QString passwordOf(const QString& connectionString);
// The string to connect with: one that carries a password stays as it is (a settings file of the
// Windows program); one without gets the stored password back.
QString merged(const QString& connectionString);
// The string as the settings file keeps it.
QString withoutPassword(const QString& connectionString);
// Moves passwords that a settings file of the Windows program keeps in its catalogue section
// (in CONNECTIONSTRING or PASS) into the owner-only file and rewrites that section without them.
// Nothing is changed when the file keeps none; when the owner-only file cannot be written the
// settings file is left as it was (false, with the reason).
bool moveOutOfSettings(const QString& settingsPath, QString* error = nullptr);
// A text with every occurrence of the known passwords masked, for messages built from driver texts:
// the stored ones, those of every connection string the program's data sets were given, and those
// of connectionString.
QString masked(const QString& text, const QString& connectionString = {});
// Adds the passwords of a connection string in use to the ones masked (process-wide, as every
// message of the process may quote any of them).
void rememberPasswordsOf(const QString& connectionString);

} // namespace CatalogueCredentials
