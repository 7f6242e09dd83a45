#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

// Values the whole process shares, kept beside the main window. One instance lives for the
// program; tests reset it between cases.
namespace ProcessState {

// Catalogue connection.
inline bool TecDocConnected = false;
inline QString TecDocConnectionString;
// Readers of the big tables' id windows (SET_QVR / CATALOGUE_READERS); 0 or no number: the default
// from the core count; 1 reads the windows one after the other, as they always were.
inline int CatalogueReaders = 0;

// Export language and country with what follows from the language.
inline int ExportLanguageId = 0;
inline int ExportCountryId = 0;
inline QByteArray ExportCodePage;
inline int ExportFontCharset = 0;

// The id ranges and id filter of an export run (MinTYP_ID ... Table_ART_ID) are an IdFilters
// (export/IdFilter.h) that the application owns and hands to the runs.

// Catalogue price per ART_ID, filled by the applicability tables.
inline QStringList TablePrice_ART_ID;

// ADO version text of the diagnostics log.
inline const char* const UndefinedVersion = "undefined version";
inline QString AdoVersionText = QString::fromLatin1(UndefinedVersion);

// Back to the values of a fresh process.
void reset();

} // namespace ProcessState
