#pragma once

#include "additional/ArticleInfo.h"
#include "additional/ArticleSearchTree.h"
#include "additional/CataloguePriceList.h"
#include "additional/ExportBrandLogos.h"
#include "additional/ExportPDF.h"
#include "additional/GenericArticleInfo.h"
#include "additional/RegistrationKeys.h"
#include "additional/SupersededArticles.h"
#include "additional/TermsOfUse.h"
#include "additional/VehicleTypeArticles.h"
#include "additional/VehicleTypeSearchTree.h"
#include "export/engine/ExportRun.h"

#include <QCheckBox>

#include <functional>
#include <vector>

class ExportAdditionalPage;
class ExportImagesPage;

// The readers of the additional-data page, one per table: what each table's run gets.
ArticleInfoOptions readArticleInfoOptions(const ExportAdditionalPage& page, const ExportRunOptions& run);
ArticleSearchTreeOptions readArticleSearchTreeOptions(const ExportAdditionalPage& page, const ExportRunOptions& run);
BrandListOptions readPriceListOptions(const ExportAdditionalPage& page, const ExportRunOptions& run);
LogosOptions readLogosOptions(const ExportAdditionalPage& additional, const ExportImagesPage* images,
                              const ExportRunOptions& run);
DocumentsOptions readDocumentsOptions(const ExportAdditionalPage& p, const ExportRunOptions& run);
GenericArticleOptions readGenericArticleOptions(const ExportAdditionalPage& page, const ExportRunOptions& run);
RegistrationKeyOptions readRegistrationKeyOptions(const ExportAdditionalPage& page, const ExportRunOptions& run);
BrandListOptions readSupersededOptions(const ExportAdditionalPage& page, const ExportRunOptions& run);
TermsOfUseOptions readTermsOfUseOptions(const ExportAdditionalPage& page, const ExportRunOptions& run);
TypArtOptions readTypArtOptions(const ExportAdditionalPage& page, const ExportRunOptions& run);
TypSrtOptions readTypSrtOptions(const ExportAdditionalPage& page, const ExportRunOptions& run);

// A row of the page: the box that switches a table on, the table's registry row and what fills its
// options under its key (the row's stem).
struct AdditionalPageRow {
    QCheckBox* ExportAdditionalPage::*box;
    ExportRunEntry (*entry)();
    std::function<void(const ExportAdditionalPage&, ExportRunOptions&)> fill;
};
const std::vector<AdditionalPageRow>& additionalPageRows();
