#pragma once

#include "site/SiteOptions.h"
#include "site/SitePages.h"

#include <QHash>
#include <QList>
#include <QString>

#include <array>
#include <memory>

class CatalogueCursor;
class SiteRun;
struct SiteContext;

// The work of one ticked car brand: the five staging steps and the page steps, with their titles
// and log lines. The brand's models and types are held for its pages; the part rows are read,
// written to their parts page and let go type by type, so memory follows the biggest vehicle type,
// not the brand. The criteria of the articles are kept for the brand (up to a bound) and read one
// query per type for the articles not yet known; terms of use one query per type.
class SiteBrandBuild {
public:
    SiteBrandBuild(SiteRun& run, SiteContext& ctx);
    ~SiteBrandBuild();
    void build(const SiteListItem& brand);

    // Counts for a tool: queries sent and pages written.
    int queries() const { return m_queries; }
    int pages() const { return m_pages; }

    // The query texts of the staging, lines joined by CR.
    QString brandKindLine() const;
    QString modelKindLines() const;
    QString groupFilter(bool resetForm) const;
    QString partBrandFilter() const;
    QString countQuery(int which, qint64 mfaId) const; // 0 brands, 1 models, 2 types, 3 type ids
    QString linkCountQuery(qint64 typId) const;
    QString brandQuery(qint64 mfaId) const;
    QString modelQuery(qint64 mfaId) const;
    QString typeQuery(qint64 modId) const;
    QString termsListQuery(qint64 typId) const;
    QString partQuery(qint64 typId) const;

private:
    struct Row; // one part row as its query gives it
    void reset(qint64 mfaId);
    void brandStep(const SiteListItem& item);
    void modelsStep();
    void typesStep();
    void partsStep();
    void partsOfType(SiteType& type);
    void writeModelPages();
    void writeTypePages();
    void copyPictures(const QList<SitePart>& rows);
    void loadTechInfo(qint64 mfaId);
    void loadCriteria(const QList<qint64>& artIds);
    QHash<qint64, QString> loadTerms(qint64 typId);
    // Opens the query and hands every row to `each`; a catalogue failure logs the step's lines and
    // ends the build.
    template <class F> void read(const QString& sql, const char* table, F&& each);
    std::optional<qint64> count(const QString& sql, const char* table);
    void pageStep(const char* title, void (SiteBrandBuild::*step)());

    SiteRun& m_run;
    SiteContext& m_ctx;
    const SiteOptions& m_o;
    std::unique_ptr<CatalogueCursor> m_q;
    int m_language = 0;
    int m_country = 0;
    QString m_partBrandIds, m_groupIds;
    bool m_allPartBrands = true, m_allGroups = true;
    QString m_homePage;

    // The current brand's staging.
    QString m_brandText; // as listed
    qint64 m_capacity[4] = {1, 1, 1, 1};
    struct Brand {
        qint64 mfaId = 0;
        QString brand; // raw
    };
    QList<Brand> m_brands;
    QList<SiteModel> m_models;
    QList<QString> m_modelRaw; // raw model names, for the log lines
    QList<SiteType> m_types;
    QList<std::pair<QString, QString>> m_typeRaw; // raw model and type names
    qint64 m_storedParts = 0;
    QHash<qint64, QString> m_techInfo;  // by TYP_ID
    QHash<qint64, QString> m_criteria;  // by ART_ID, for the brand
    int m_queries = 0;
    int m_pages = 0;
};
