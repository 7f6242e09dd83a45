#include "additional/TermsOfUse.h"

#include "additional/AdditionalExports.h"
#include "additional/AdditionalSteps.h"
#include "applicability/LinkageTerms.h"
#include "applicability/NormaliseCode.h"
#include "catalogue/CatalogueCursor.h"
#include "catalogue/CatalogueRow.h"
#include "common/TextHelpers.h"
#include "export/CellLook.h"
#include "export/TextCell.h"
#include "export/VehicleTypeTechInfo.h"
#include "export/engine/ExportContext.h"
#include "export/engine/ExportError.h"
#include "export/engine/ExportLog.h"
#include "export/engine/ExportText.h"
#include "export/engine/IdFilter.h"
#include "export/engine/Progress.h"
#include "export/engine/RunControl.h"
#include "platform/AnsiCodec.h"

#include <QRegularExpression>

namespace {
const QString Tag = QStringLiteral("ExportAddition_ARTIDTYPID_TERMSOFUSE");
const QString Stem = QStringLiteral("ExportAddition_TERMSOFUSE");

QByteArray ansi(const QString& text) {
    return AnsiCodec::instance().encode(text);
}

// Apostrophes and double quotes to backquotes; a semicolon stays inside the quotes.
QByteArray halfCleaned(const QString& text) {
    QByteArray b = ansi(text);
    b.replace('\'', '`').replace('"', '`');
    return b;
}

// Line breaks inside a catalogue text would split the row.
QString oneLine(QString text) {
    return OneLineText(std::move(text));
}
} // namespace

LinkageTerms catalogueLinkageTerms(CatalogueCursor& cursor, int language, int country) {
    return [&cursor, language, country](qint64 laId, bool raw) -> QString {
        if (!raw)
            return LinkageTermsText(cursor, laId, language, country);
        // Every row as read, untrimmed, each ended by CR LF; a line break inside a text would
        // make a row of its own.
        QString text;
        try {
            for (cursor.open(linkageTermsQuery(laId, language, country)); !cursor.atEnd(); cursor.next()) {
                const CatalogueRow& r = cursor.row();
                const QString name = r.fieldCount() > 0 ? r.text(0) : QString();
                const QString value = r.fieldCount() > 1 ? r.text(1) : QString();
                text += oneLine(name) + QStringLiteral("[=>]") + oneLine(value) + QStringLiteral("\r\n");
            }
        } catch (...) {
            cursor.close();
            throw;
        }
        cursor.close();
        return text;
    };
}

QByteArray termsOfUseHeader(const TermsOfUseOptions& o) {
    QByteArray h = "QVR_ART_ID;";
    if (o.withBrandAndCode)
        h += "BRAND;CODE_PART;CODE_PARTS_ADVANCED;";
    h += o.separateColumns ? "QVR_TYP_ID;NAME_TERMS_OF_USE;VALUE_TERMS_OF_USE" : "QVR_TYP_ID;TERMS_OF_USE";
    return h;
}

ExportTableFile::Table termsOfUseTable(const TermsOfUseOptions& o) {
    return {.stem = o.separateColumns ? Stem + QStringLiteral("CRI") : Stem,
            .header = termsOfUseHeader(o),
            .tag = Tag,
            .name = QStringLiteral("LinkedParts"),
            .startText = QStringLiteral(" START EXPORT TABLE LINKED [QVR_ART_ID]=>[QVR_TYP_ID]=>[TERMS OF USE] ..."),
            .endText = QStringLiteral(" END EXPORT TABLE LINKED [QVR_ART_ID]=>[QVR_TYP_ID]=>[TERMS OF USE] ..."),
            .cut = ExportTableFile::Cut::BetweenWindows,
            .unknownName = QStringLiteral("LINKED PARTS")};
}

QString termsArticlesQuery(const TermsOfUseOptions& o, qint64 supId) {
    using namespace CatalogueSql;
    const InList nodes = SelectedIds(o.nodes, o.onlySelectedNodes);
    const InList generics = SelectedIds(o.generics, o.onlySelectedGenerics);
    QStringList q{QStringLiteral("SELECT DISTINCT  "), QStringLiteral("  TOF_ARTICLES.ART_ID AS ARTID, "),
                  QStringLiteral("  (SELECT TOF_SUPPLIERS4.SUP_BRAND FROM TOF_SUPPLIERS TOF_SUPPLIERS4 WHERE "
                                 "(TOF_SUPPLIERS4.SUP_ID = TOF_ARTICLES.ART_SUP_ID)) AS BRAND, "),
                  QStringLiteral("  TOF_ARTICLES.ART_ARTICLE_NR AS CODEPART "), QStringLiteral("FROM TOF_ARTICLES")};
    if (nodes.applies)
        q << QStringLiteral("      JOIN TOF_LINK_ART ON (TOF_ARTICLES.ART_ID=TOF_LINK_ART.LA_ART_ID)")
          << QStringLiteral("      JOIN TOF_LINK_GA_STR ON (TOF_LINK_GA_STR.LGS_GA_ID=TOF_LINK_ART.LA_GA_ID)")
          << QStringLiteral("      JOIN TOF_SEARCH_TREE ON (TOF_SEARCH_TREE.STR_ID=TOF_LINK_GA_STR.LGS_STR_ID)");
    if (generics.applies)
        q << QStringLiteral("      JOIN TOF_LINK_ART_GA ON (TOF_ARTICLES.ART_ID=TOF_LINK_ART_GA.LAG_ART_ID)");
    q << QStringLiteral("WHERE (TOF_ARTICLES.ART_SUP_ID = %1) AND ").arg(supId) +
             CountryTest(QStringLiteral("TOF_ARTICLES.ART_CTM"), o.country);
    if (nodes.applies)
        q << QStringLiteral(" AND ") + CountryTest(QStringLiteral("TOF_LINK_ART.LA_CTM"), o.country)
          << QStringLiteral(" AND (TOF_SEARCH_TREE.STR_ID  IN (") + nodes.ids + QStringLiteral("))");
    if (generics.applies)
        q << QStringLiteral(" AND (TOF_LINK_ART_GA.LAG_GA_ID IN (") + generics.ids + QStringLiteral("))");
    return q.join(QLatin1Char('\r'));
}

QString termsLinkagesQuery(const TermsOfUseOptions& o, qint64 artId) {
    using namespace CatalogueSql;
    const InList makers = SelectedIds(o.makers, o.onlySelectedMakers);
    QStringList q{
        QStringLiteral("SELECT  DISTINCT "), QStringLiteral(" TOF_LINK_LA_TYP.LAT_TYP_ID, "),
        QStringLiteral(" TOF_LINK_LA_TYP.LAT_LA_ID "),
        QStringLiteral("FROM  TOF_LINK_ART join TOF_LINK_LA_TYP ON (TOF_LINK_ART.LA_ID = TOF_LINK_LA_TYP.LAT_LA_ID)")};
    if (makers.applies)
        q << QStringLiteral("      JOIN TOF_TYPES ON (TOF_TYPES.TYP_ID=TOF_LINK_LA_TYP.LAT_TYP_ID)")
          << QStringLiteral("      JOIN TOF_MODELS ON (TOF_MODELS.MOD_ID=TOF_TYPES.TYP_MOD_ID)")
          << QStringLiteral("      JOIN TOF_MANUFACTURERS ON (TOF_MODELS.MOD_MFA_ID=TOF_MANUFACTURERS.MFA_ID)");
    q << QStringLiteral("WHERE ") + CountryTest(QStringLiteral("TOF_LINK_LA_TYP.LAT_CTM"), o.country)
      << QStringLiteral(" AND  ") + CountryTest(QStringLiteral("TOF_LINK_ART.LA_CTM"), o.country)
      << QStringLiteral(" AND  (TOF_LINK_ART.LA_ART_ID = %1)").arg(artId);
    if (makers.applies) {
        q << QStringLiteral(" AND ") + CountryTest(QStringLiteral("TOF_TYPES.TYP_CTM"), o.country);
        q << vehicleKindConditions(vehicleKindOf(o.passenger, o.commercial), o.country);
        q << QStringLiteral(" AND (TOF_MANUFACTURERS.MFA_ID IN (") + makers.ids + QStringLiteral("))");
    }
    q << QStringLiteral("ORDER BY TOF_LINK_LA_TYP.LAT_LA_ID, TOF_LINK_LA_TYP.LAT_TYP_ID ");
    return q.join(QLatin1Char('\r'));
}

QByteArray termsArticleCells(const TermsOfUseOptions& o, const QString& artId, const QString& brand,
                             const QString& number, const QByteArray& opener) {
    QByteArray cells = ansi(artId);
    if (!o.withBrandAndCode)
        return cells;
    const QString nr = oneLine(trimmedField(number));
    cells += TextCell(QByteArrayLiteral(";\""), oneLine(brand));
    cells += OpenerCell(opener, halfCleaned(NormaliseCode(nr)));
    cells += OpenerCell(opener, halfCleaned(nr));
    return cells;
}

QByteArray termsOneCellRow(const QByteArray& articleCells, const QString& typId, const QString& terms,
                           const CellLook& look) {
    return articleCells + ';' + ansi(typId) + QByteArrayLiteral(";\"") +
           look.FormatCriteriaCell(CleanLinesText(ansi(terms))) + '"';
}

QList<QByteArray> termsColumnRows(const QByteArray& articleCells, const QString& typId, const QString& rawTerms) {
    static const QRegularExpression lineEnd(QStringLiteral("\r\n|\r|\n"));
    QList<QByteArray> rows;
    for (const QString& line : rawTerms.split(lineEnd)) {
        if (line.isEmpty())
            continue;
        // Cleaned first, so the separator put in for the marker survives.
        QByteArray cells = CleanCellText(ansi(line));
        cells.replace("[=>]", "\";\"");
        rows << articleCells + ';' + ansi(typId) + QByteArrayLiteral(";\"") + cells + '"';
    }
    return rows;
}

namespace {

struct ArticleLine {
    QString artId, brand, number;
};

class TermsOfUseRun {
public:
    TermsOfUseRun(const TermsOfUseOptions& o, ExportContext& ctx, const LinkageTerms& terms)
        : m_o(o), m_ctx(ctx), m_terms(terms), m_file(ctx, termsOfUseTable(o)) {}

    void run() {
        try {
            m_file.logStart();
            if (!m_file.takeRowsPerPart(m_o.rowsPerPart) || !m_file.takeExportFolder())
                return;
            m_cursor = additionalCursor(m_ctx);
            if (!m_file.open())
                return;
            m_ctx.progress.setLabel(Progress::Label7, Stem);
            m_ctx.progress.setLabel(Progress::Label9, QString::number(m_o.brands.size()));
            if (!brands() || !m_file.finishParts())
                return;
            m_cursor->close();
            m_file.logEnd();
        } catch (const std::exception& e) {
            m_file.logUnknownError(e);
        }
    }

private:
    using Step = ExportTableFile::Step;
    using Written = ExportTableFile::Written;

    bool ending() const { return m_stopped || m_ctx.run.stopRequested(); }

    // False when the table ends at once.
    bool brands() {
        for (int i = 0; i < m_o.brands.size() && !ending(); ++i) {
            const SeriesItem& brand = m_o.brands.at(i);
            if (!brand.ticked)
                continue;
            if (m_file.partTest() == Step::End)
                return false;
            QList<ArticleLine> articles;
            try {
                for (m_cursor->open(termsArticlesQuery(m_o, brand.id)); !m_cursor->atEnd(); m_cursor->next()) {
                    const CatalogueRow& r = m_cursor->row();
                    const auto field = [&](int k) { return k < r.fieldCount() ? r.text(k) : QString(); };
                    articles.append({trimmedField(field(0)), field(1), field(2)});
                }
                m_cursor->close();
            } catch (const std::exception& e) {
                m_cursor->close();
                m_file.logQueryFailure(e);
                return false;
            }
            m_ctx.progress.setGaugeMaximum(int(articles.size()));
            m_ctx.progress.setGaugePosition(0);
            m_ctx.progress.setLabel(Progress::Label11, QString::number(i));
            m_ctx.run.processEvents();
            for (const ArticleLine& a : articles) {
                // An article without brand text was always passed over.
                if (a.brand.isEmpty())
                    continue;
                if (refusedByList(m_ctx, m_ctx.ids.art, a.artId))
                    continue;
                if (!article(a))
                    return false;
                m_ctx.progress.stepGauge();
                m_ctx.run.processEvents();
                if (ending())
                    break;
            }
        }
        return true;
    }

    bool article(const ArticleLine& a) {
        QList<std::pair<QString, QString>> links; // vehicle type, linkage
        const std::optional<int> artId = parseInteger(a.artId);
        if (artId) {
            try {
                for (m_cursor->open(termsLinkagesQuery(m_o, *artId)); !m_cursor->atEnd(); m_cursor->next()) {
                    const CatalogueRow& r = m_cursor->row();
                    const QString typ = r.fieldCount() > 0 ? trimmedField(r.text(0)) : QString();
                    const QString la = r.fieldCount() > 1 ? trimmedField(r.text(1)) : QString();
                    if (!typ.isEmpty() || !la.isEmpty())
                        links.append({typ, la});
                }
                m_cursor->close();
            } catch (const std::exception& e) {
                m_cursor->close();
                m_file.logError(e, QStringLiteral("(QVR_TYP_ID:QVR_ART_ID):[") + QStringLiteral("0:") + a.artId +
                                       QStringLiteral("] Error in the assignment of variable data for writing in a "
                                                      "file ."));
                return true;
            }
        }
        m_ctx.progress.setLabel(Progress::Label16, QString::number(links.size()));
        const QByteArray cells = termsArticleCells(m_o, a.artId, a.brand, a.number, TextCellOpener(m_ctx));
        for (int j = 0; j < links.size(); ++j) {
            const QString& typ = links.at(j).first;
            if (refusedByList(m_ctx, m_ctx.ids.typ, typ))
                continue;
            if (m_file.partTest() == Step::End)
                return false;
            const ExportTableFile::Key key{QStringLiteral("(QVR_TYP_ID:QVR_ART_ID)"), typ + QLatin1Char(':') + a.artId};
            const QString text = termsOf(links.at(j).second);
            if (!isBlankText(text)) {
                const QList<QByteArray> rows = m_o.separateColumns
                                                   ? termsColumnRows(cells, typ, text)
                                                   : QList<QByteArray>{termsOneCellRow(cells, typ, text, m_ctx.look)};
                bool written = true;
                for (const QByteArray& row : rows) {
                    const Written w = m_file.write(row, key);
                    if (w == Written::End)
                        return false;
                    if (w == Written::Failed) {
                        written = false; // the rest of the linkage's lines are not written
                        break;
                    }
                }
                if (written)
                    m_file.countHandled();
            }
            if (m_file.stopTest() == Step::Stop) {
                m_stopped = true;
                return true;
            }
            m_ctx.progress.setLabel(Progress::Label13, QString::number(j));
            m_ctx.run.processEvents();
        }
        return true;
    }

    // The vehicle types of one linkage come one after another: the terms are fetched once for them.
    QString termsOf(const QString& laText) {
        const std::optional<int> la = parseInteger(laText);
        if (!la)
            return QString(); // no linkage to ask about
        if (*la != m_lastLa) {
            m_lastText = m_terms(*la, m_o.separateColumns);
            m_lastLa = *la;
        }
        return m_lastText;
    }

    const TermsOfUseOptions& m_o;
    ExportContext& m_ctx;
    const LinkageTerms& m_terms;
    ExportTableFile m_file;
    std::unique_ptr<CatalogueCursor> m_cursor;
    qint64 m_lastLa = 0; // linkage 0 has no terms
    QString m_lastText;
    bool m_stopped = false;
};

} // namespace

void ExportAddition_ARTIDTYPID_TERMSOFUSE(const TermsOfUseOptions& o, ExportContext& ctx, const LinkageTerms& terms) {
    TermsOfUseRun(o, ctx, terms).run();
}

ExportRunEntry termsOfUseExport() {
    return additionalExporter<TermsOfUseOptions>(Stem, Tag, [](const TermsOfUseOptions& o, ExportContext& ctx) {
        // A cursor of its own: the terms are read while the linkages of an article are walked.
        const std::unique_ptr<CatalogueCursor> terms = additionalCursor(ctx);
        ExportAddition_ARTIDTYPID_TERMSOFUSE(o, ctx, catalogueLinkageTerms(*terms, o.language, o.country));
    });
}
