#pragma once

#include "run/FileOps.h"
#include "site/SiteOptions.h"
#include "site/SitePages.h"

#include <QHash>
#include <QList>
#include <QSet>
#include <QString>

#include <array>
#include <memory>
#include <vector>

class CatalogueCursor;
class SiteRun;
struct SiteContext;

// The work of one ticked car brand: the five staging steps and the page steps, with their titles
// and log lines. The brand's models and types are held for its pages; the part rows are read,
// built into their parts page and let go type by type, so memory follows the biggest vehicle type,
// not the brand; the parts pages wait under hidden names for their page step. A type's parts,
// criteria and terms of use come from a few queries per type (articles rarely repeat across the
// types of a brand, so a cache for the brand saves little), read ahead by readers of their own
// while the pages of the types before are built.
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
    // The articles the part query of a type gives, for the criteria of that type's rows.
    QString typeArticlesQuery(qint64 typId) const;

private:
    struct Row; // one part row as its query gives it
    void reset(qint64 mfaId);
    void brandStep(const SiteListItem& item);
    void modelsStep();
    void typesStep();
    void partsStep();
    std::vector<QString> partsQueries() const;
    void partsOfType(SiteType& type, CatalogueCursor& q);
    void writeModelPages();
    void writeTypePages();
    void writePartsPages();
    void copyPictures();
    void loadTechInfo(qint64 mfaId);
    // Opens the query and hands every row to `each`; a catalogue failure logs the step's lines and
    // ends the build.
    template <class F> void read(const QString& sql, const char* table, F&& each);
    template <class F> void read(CatalogueCursor& q, const QString& sql, const char* table, F&& each);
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
    // Holds every staged page with one descriptor, up to the build's end; it goes after them.
    PartFiles::RunLock m_stagingLock;
    struct StagedPage {
        qint64 typId = 0;
        WholeFile file; // held up to its page step, so that no other build's sweep takes it
    };
    std::vector<StagedPage> m_stagedParts; // the parts pages staged, in order
    struct Picture {
        qint64 artId = 0;
        QString imageFile, imageSubFolder;
    };
    struct Pictures {
        QList<Picture> list; // in the order of the rows
        QSet<QString> seen;
        void add(const SitePart& p);
    } m_pictures;
    QHash<qint64, QString> m_techInfo;  // by TYP_ID
    int m_queries = 0;
    int m_pages = 0;
};
