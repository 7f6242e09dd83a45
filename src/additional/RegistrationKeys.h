#pragma once

#include "export/engine/ExportTableFile.h"
#include "export/engine/TableExport.h"

#include <QList>
#include <QString>

// The official keys of the vehicle types of the ticked makers: German KBA numbers
// ("ExportAddition_KBA"), French Mime types ("ExportAddition_MIME") and Dutch number plates
// ("ExportAddition_NPLATE"). One page serves the three.
struct RegistrationKeyOptions {
    QString rowsPerPart;      // Edit40, raw, for each of the three tables
    QList<SeriesItem> makers; // TntCheckListBox11, MFA_ID and the maker's name
    bool passenger = false;   // RadioButton21
    bool commercial = false;  // RadioButton22
    int country = 0;
};

enum class RegistrationKey { Kba, Mime, NumberPlate };

ExportTableFile::Table registrationKeyTable(RegistrationKey key);
// The keys of the listed types (ids joined by ", "), KBA or MIME.
QString typeNumbersQuery(RegistrationKey key, const QString& typIds);
// The plates beginning with the character, of the listed types (none: every type).
QString numberPlatesQuery(QChar first, const QString& typIds);
// "0" to "9", then "A" to "Z".
QString numberPlateFirstCharacters();

// The KBA and MIME tables: the ticked makers in list order, one key query each over the types of
// the maker.
const TableExport<RegistrationKeyOptions>& typeNumbersExport(RegistrationKey key);
// The plate table: passes by the plates' first character, per ticked maker or (every maker
// ticked) once for all; a stop is asked for between the passes.
const TableExport<RegistrationKeyOptions>& numberPlatesExport();
// One options type for the three tables, each under a key of its own.
inline constexpr TableKey<RegistrationKeyOptions> KbaTableKey{"ExportAddition_KBA"};
inline constexpr TableKey<RegistrationKeyOptions> MimeTableKey{"ExportAddition_MIME"};
inline constexpr TableKey<RegistrationKeyOptions> NumberPlateTableKey{"ExportAddition_NPLATE"};

void ExportAddition_KBA(const RegistrationKeyOptions& o, ExportContext& ctx);
void ExportAddition_MIME(const RegistrationKeyOptions& o, ExportContext& ctx);
void ExportAddition_NPLATE(const RegistrationKeyOptions& o, ExportContext& ctx);
