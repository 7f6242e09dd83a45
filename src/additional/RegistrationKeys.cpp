#include "additional/RegistrationKeys.h"

#include "additional/AdditionalExports.h"
#include "additional/AdditionalRows.h"
#include "additional/AdditionalSteps.h"
#include "catalogue/CatalogueRow.h"
#include "export/engine/ExportContext.h"
#include "export/engine/ExportError.h"
#include "export/engine/ExportLog.h"
#include "export/engine/ExportText.h"
#include "export/engine/IdFilter.h"
#include "export/engine/Progress.h"
#include "export/engine/RunControl.h"
#include "platform/AnsiCodec.h"

namespace {
QString keyTag(RegistrationKey key) {
    switch (key) {
    case RegistrationKey::Kba:
        return QStringLiteral("ExportAddition_KBA");
    case RegistrationKey::Mime:
        return QStringLiteral("ExportAddition_MIME");
    case RegistrationKey::NumberPlate:
        break;
    }
    return QStringLiteral("ExportAddition_NPLATE");
}
} // namespace

ExportTableFile::Table registrationKeyTable(RegistrationKey key) {
    const QString tag = keyTag(key);
    return {.stem = tag,
            .header = QByteArrayLiteral("QVR_TYP_ID;KEYNUMBER"),
            .tag = tag,
            .name = tag.mid(tag.indexOf(QLatin1Char('_')) + 1), // KBA, MIME, NPLATE
            .startText = QStringLiteral(" START EXPORT TABLE [") + tag + QStringLiteral("] ..."),
            .endText = QStringLiteral(" END EXPORT TABLE [") + tag + QStringLiteral("] ..."),
            .cut = ExportTableFile::Cut::BeforeRow};
}

QString typeNumbersQuery(RegistrationKey key, const QString& typIds) {
    const bool mime = key == RegistrationKey::Mime;
    return QStringList{mime ? QStringLiteral("SELECT  DISTINCT ") : QStringLiteral("SELECT DISTINCT  "),
                       QStringLiteral("     TYN_TYP_ID, TYN_SEARCH_TEXT "),
                       QStringLiteral("FROM  TOF_TYPE_NUMBERS"),
                       QStringLiteral("WHERE (TYN_TYP_ID  IN  (") + typIds + QStringLiteral("))"),
                       mime ? QStringLiteral(" AND (TYN_KIND=2)") : QStringLiteral(" AND (TYN_KIND=1)"),
                       QStringLiteral("ORDER BY TYN_TYP_ID, TYN_SEARCH_TEXT")}
        .join(QLatin1Char('\r'));
}

QString numberPlatesQuery(QChar first, const QString& typIds) {
    QStringList q{QStringLiteral("SELECT DISTINCT  "), QStringLiteral("     NNL_TYP_ID, NNL_NUMBERPLATE "),
                  QStringLiteral("FROM  TOF_NUMBERPLATES_NL"),
                  QStringLiteral("WHERE (NNL_NUMBERPLATE LIKE '") + first + QStringLiteral("' || '%')")};
    if (!typIds.isEmpty())
        q << QStringLiteral("  AND (NNL_TYP_ID IN (") + typIds + QStringLiteral("))");
    q << QStringLiteral("ORDER BY NNL_TYP_ID, NNL_NUMBERPLATE");
    return q.join(QLatin1Char('\r'));
}

QString numberPlateFirstCharacters() {
    return QStringLiteral("0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ");
}

namespace {

class RegistrationKeyRun {
public:
    RegistrationKeyRun(RegistrationKey key, const RegistrationKeyOptions& o, ExportContext& ctx)
        : m_key(key), m_o(o), m_ctx(ctx), m_file(ctx, registrationKeyTable(key)) {}

    void run() {
        try {
            m_file.logStart();
            if (!m_file.takeRowsPerPart(m_o.rowsPerPart) || !m_file.takeExportFolder())
                return;
            m_cursor = additionalCursor(m_ctx);
            if (!m_file.open())
                return;
            const bool ran = walk();
            m_ctx.progress.setLabel(Progress::Label28, QString());
            if (!ran || !m_file.finishParts())
                return;
            m_cursor->close();
            m_file.logEnd();
        } catch (const std::exception& e) {
            m_ctx.progress.setLabel(Progress::Label28, QString());
            m_file.logUnknownError(e);
        }
    }

private:
    using Step = ExportTableFile::Step;

    bool walk() {
        const int count = int(m_o.makers.size());
        m_ctx.progress.setLabel(Progress::Label9, QString::number(count));
        m_ctx.progress.setGaugeMaximum(count);
        m_ctx.progress.setGaugePosition(0);
        bool allTicked = count > 0;
        for (const SeriesItem& m : m_o.makers)
            allTicked = allTicked && m.ticked;
        const VehicleKind kind = vehicleKindOf(m_o.passenger, m_o.commercial);
        for (int i = 0; i < count; ++i) {
            const SeriesItem& maker = m_o.makers.at(i);
            if (!maker.ticked)
                continue;
            if (m_file.partTest() == Step::End)
                return false;
            const std::optional<QStringList> found = makerTypes(*m_cursor, m_file, maker.id, kind, m_o.country);
            if (!found)
                return false;
            const QStringList& types = *found;
            m_ctx.progress.setLabel(Progress::Label11, QString::number(i));
            m_ctx.run.processEvents();
            const QString typIds = typIdList(types);
            if (m_key == RegistrationKey::NumberPlate) {
                // With every maker ticked one series of passes serves them all, without a type list.
                const QString makerText = allTicked ? QStringLiteral("ALL") : maker.text;
                if (!plates(makerText, allTicked ? QString() : typIds))
                    return false;
                if (allTicked || m_stopped)
                    break;
            } else if (!keys(typIds)) {
                return false;
            }
            m_ctx.progress.setGaugePosition(i);
            m_ctx.run.processEvents();
            if (m_stopped || m_ctx.run.stopRequested())
                break;
        }
        return true;
    }

    // The TYP_IDs the list of vehicles lets through, joined by ", "; "0" for none, so the key query
    // stays valid and finds nothing.
    QString typIdList(const QStringList& types) {
        QStringList ids;
        for (const QString& t : types) {
            if (refusedByList(m_ctx, m_ctx.ids.typ, t))
                continue;
            // Only integers go into the key query.
            if (const std::optional<int> id = parseInteger(t))
                ids << QString::number(*id);
        }
        return ids.isEmpty() ? QStringLiteral("0") : ids.join(QStringLiteral(", "));
    }

    // The rows of one key query; a query that fails is logged and gives none. False when the table
    // ends at once.
    bool rows(const QString& sql, bool askAfterRow) {
        QList<QByteArray> lines;
        try {
            for (m_cursor->open(sql); !m_cursor->atEnd(); m_cursor->next()) {
                QByteArray line = trimmedRow(rawFieldsRow(m_cursor->row()));
                if (!line.isEmpty())
                    lines << line;
            }
            m_cursor->close();
        } catch (const std::exception& e) {
            m_cursor->close();
            m_ctx.log.append(failureLine(e));
            return true;
        }
        for (int k = 0; k < lines.size(); ++k) {
            if (m_file.partTest() == Step::End)
                return false;
            const QByteArray& line = lines.at(k);
            const ExportTableFile::Written w =
                m_file.write(line, {QStringLiteral("(QVR_TYP_ID:NUMBER)"), AnsiCodec::instance().decode(line)});
            if (w == ExportTableFile::Written::End)
                return false;
            if (w == ExportTableFile::Written::Yes)
                m_file.countHandled();
            if (askAfterRow && m_file.stopTest() == Step::Stop) {
                m_stopped = true;
                return true;
            }
            m_ctx.progress.setLabel(Progress::Label13, QString::number(k));
            m_ctx.run.processEvents();
        }
        return true;
    }

    bool keys(const QString& typIds) { return rows(typeNumbersQuery(m_key, typIds), true); }

    bool plates(const QString& makerText, const QString& typIds) {
        for (const QChar c : numberPlateFirstCharacters()) {
            m_ctx.progress.setLabel(Progress::Label28, QStringLiteral("Wait, Brand[") + makerText +
                                                           QStringLiteral("] and NumberPlate begins[") + c +
                                                           QStringLiteral("....]"));
            m_ctx.run.processEvents();
            if (!rows(numberPlatesQuery(c, typIds), false))
                return false;
            m_ctx.progress.setLabel(Progress::Label16, QString::number(c.unicode()));
            m_ctx.run.processEvents();
            // A stop is asked for only between the passes.
            if (m_file.stopTest() == Step::Stop) {
                m_stopped = true;
                return true;
            }
        }
        return true;
    }

    RegistrationKey m_key;
    const RegistrationKeyOptions& m_o;
    ExportContext& m_ctx;
    ExportTableFile m_file;
    std::unique_ptr<CatalogueCursor> m_cursor;
    bool m_stopped = false;
};

} // namespace

void ExportAddition_KBA(const RegistrationKeyOptions& o, ExportContext& ctx) {
    RegistrationKeyRun(RegistrationKey::Kba, o, ctx).run();
}

void ExportAddition_MIME(const RegistrationKeyOptions& o, ExportContext& ctx) {
    RegistrationKeyRun(RegistrationKey::Mime, o, ctx).run();
}

void ExportAddition_NPLATE(const RegistrationKeyOptions& o, ExportContext& ctx) {
    RegistrationKeyRun(RegistrationKey::NumberPlate, o, ctx).run();
}

namespace {
ExportRunEntry registrationKeyExport(RegistrationKey key, void (*run)(const RegistrationKeyOptions&, ExportContext&)) {
    const QString stem = registrationKeyTable(key).stem;
    return additionalExporter<RegistrationKeyOptions>(stem, stem, run);
}
} // namespace

ExportRunEntry kbaExport() {
    return registrationKeyExport(RegistrationKey::Kba, ExportAddition_KBA);
}

ExportRunEntry mimeExport() {
    return registrationKeyExport(RegistrationKey::Mime, ExportAddition_MIME);
}

ExportRunEntry numberPlateExport() {
    return registrationKeyExport(RegistrationKey::NumberPlate, ExportAddition_NPLATE);
}
