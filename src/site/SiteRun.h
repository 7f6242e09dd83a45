#pragma once

#include "site/SiteContext.h"
#include "site/SiteFiles.h"
#include "site/SiteOptions.h"

#include <memory>

class IdFilter;
class SiteBrandBuild;

// A list file of TYP_IDs or ART_IDs into the filter, its lines in the run log, unindented. False
// (filter reset) when the file is missing, cannot be read or holds no valid id.
bool loadSiteIdList(SiteContext& ctx, const QString& path, IdFilter& filter);

// One site build, GenerateSite: the checks, the folder tree, the head and assets, then for every
// ticked car brand its staging and pages, and at the end the home page. Runs on the window thread
// and returns when the build has ended, however it ended.
class SiteRun {
public:
    enum class End { Completed, Ended };

    SiteRun(SiteContext& ctx, SiteOptions options);
    ~SiteRun();

    End GenerateSite();

    // The check between steps: log rotation, the working set and the stop question. True: the
    // build must end now.
    bool CheckSiteRunStep();

    const SiteOptions& options() const { return m_o; }
    const SiteTree& tree() const { return m_tree; }
    const SiteHeadBase& head() const { return m_head; }

    // Thrown inside the build to end it; the build has logged and said what it had to.
    struct Ended {};
    // Opens a step with its title; ends the build when the check says so.
    void openStep(const QString& brand, const QString& title, bool blankLine = true);
    // CheckSiteRunStep, ending the build when it says so.
    void check();

private:
    // The build's end after a failure: its error line and the box say why.
    void failed(const QString& message);
    bool prepare();
    void brandLoop();
    void rotateLog();

    SiteContext& m_ctx;
    SiteOptions m_o;
    SiteTree m_tree;
    SiteHeadBase m_head;
    std::unique_ptr<SiteBrandBuild> m_brand; // the working lists, from the brand loop to the end
    int m_rotateAbove = 30000;
};
