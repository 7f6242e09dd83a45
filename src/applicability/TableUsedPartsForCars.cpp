/*
 * Exports one row per vehicle type and linked article, going through the vehicle brands one after
 * another. The exporter checks the selection lists, loads prices if they are wanted and then runs
 * a table declaration. That declaration is mostly callbacks that share one UsedPartsState, which
 * holds the options, filters, counters and prices and does the reading and line building. The
 * state must therefore be complete, prices included, before runTable() starts.
 */
#include "applicability/TableUsedPartsForCars.h"

#include "applicability/ArticleColumns.h"
#include "applicability/CataloguePrices.h"
#include "applicability/NormaliseCode.h"
#include "applicability/UsedPartsForCarsState.h"
#include "catalogue/CatalogueCursor.h"
#include "catalogue/CatalogueQuery.h"
#include "catalogue/CatalogueRow.h"
#include "catalogue/ReaderStep.h"
#include "catalogue/WindowRows.h"
#include "common/TextHelpers.h"
#include "export/TextCell.h"
#include "export/VehicleTypeTechInfo.h"
#include "export/engine/ExportContext.h"
#include "export/engine/ExportPrompts.h"
#include "export/engine/TableExport.h"
#include "platform/Prompter.h"
#include "platform/WindowLanguage.h"
#include "run/CellLook.h"
#include "run/Clock.h"
#include "run/ExportError.h"
#include "run/ExportLog.h"
#include "run/ExportText.h"
#include "run/IdFilter.h"
#include "run/RunControl.h"
#include "run/StopInReads.h"

#include <memory>
#include <optional>
#include <vector>

using namespace UsedPartsDetail;

namespace {
const QString Stem = QStringLiteral("TableUsedPartsForCars");
} // namespace

// The order here is the contract for the lines that the state builds. ART_CROSS can appear at two
// places but not twice, because crossCell() and crossAtEnd() need opposite values of
// crossInOneCell.
QByteArray usedPartsForCarsHeader(const UsedPartsForCarsOptions& o) {
    QByteArray h = "QVR_TYP_ID;CAR_BRAND;CAR_MODEL;CAR_TYP;CAR_BODY;CAR_OF_YEAR;CAR_TO_YEAR;CAR_KW;CAR_PM;CAR_CC;";
    if (o.carInfo)
        h += "CAR_INFO;";
    h += articleHeaderColumns(o.prices ? PriceColumn::BeforeName : PriceColumn::None, o.imageName, o.criteria);
    if (o.termsOfUse)
        h += "TERMS_OF_USE;";
    if (o.crossCell())
        h += "ART_CROSS;";
    h += "QVR_GA_ID;GA_NAME;GA_STANDARD;GA_ASSEMBLY;GA_INTENDED;";
    if (o.crossAtEnd())
        h += "ART_CROSS;";
    return h;
}

namespace {

// Missing counters or prices are replaced by empty objects, so the state's pointers are not null
// and need no test before use. The filter lists are worked out here once rather than for each
// brand.
std::shared_ptr<UsedPartsState> usedPartsState(const UsedPartsForCarsOptions& o, int language, int country,
                                               std::shared_ptr<UsedPartsCounters> counters,
                                               std::shared_ptr<const CataloguePrices> prices) {
    auto state = std::make_shared<UsedPartsState>();
    state->o = o;
    state->filters = usedPartsFilters(o);
    state->language = language;
    state->country = country;
    state->counters = counters ? counters : std::make_shared<UsedPartsCounters>();
    state->prices = prices ? prices : std::make_shared<const CataloguePrices>();
    return state;
}

// The callbacks capture the shared pointer by value, which keeps the state alive as long as the
// declaration. They work from the state's own copy of the options and ignore the options argument,
// so both have to come from the same set.
TableExport<UsedPartsForCarsOptions> usedPartsTableOf(const UsedPartsForCarsOptions& o,
                                                      const std::shared_ptr<UsedPartsState>& state) {
    TableExport<UsedPartsForCarsOptions> d;
    d.table = {.stem = Stem,
               .header = usedPartsForCarsHeader(o),
               .tag = Tag,
               .name = Stem,
               .startText = QStringLiteral(" START EXPORT TABLE DATA USE PARTS FOR CARS (ON TYP_ID) ..."),
               .endText = QStringLiteral(" END EXPORT TABLE DATA USE PARTS FOR CARS ..."),
               .unknownName = QStringLiteral("TABLE DATA USE PARTS FOR CARS (ON TYP_ID)")};
    d.rowsPerPart = &UsedPartsForCarsOptions::rowsPerPart;
    d.key = {QStringLiteral("QVR_ART_ID"), QByteArrayLiteral("QVR_ART_ID")};
    // Fields 2 and 0 are the article and the type in the ids query's order TYP_ID, GA_ID, ART_ID,
    // LA_ID. Article 500 of type 77 gives "500] QVR_TYP_ID:[77", to which the failure line adds
    // the outer brackets.
    d.keyText = [](const CatalogueRow& r, const TableRow&) {
        return trimmedField(r.text(2)) + QStringLiteral("] QVR_TYP_ID:[") + trimmedField(r.text(0));
    };
    d.source = series<UsedPartsForCarsOptions>(
        [](const UsedPartsForCarsOptions& o) {
            QList<SeriesItem> items;
            // Brands that are not ticked are handed over too, with their flag; nothing is left out
            // at this point.
            for (const BrandItem& b : o.brands)
                items.append({b.id, b.text, b.ticked});
            return items;
        },
        [state](const UsedPartsForCarsOptions&, const IdWindow& w) {
            // One query per brand: the window's id is the brand's MFA_ID.
            return usedPartsBrandIdsQuery(state->o, state->filters, w.id, state->country);
        });
    // A brand's rows are read once, in one pass over the linkages where that costs less, and their
    // lines are built on the reader that read them; with one reader onWindow reads the brand's
    // look-ups and row() builds each line as it comes.
    d.stepWork = [state](const UsedPartsForCarsOptions&, const IdWindow& w, ReaderStep& step) -> std::any {
        return state->readStep(w.id, step);
    };
    d.prepare = [state](const UsedPartsForCarsOptions&, TableRow& t) { state->prepare(t.ctx); };
    // Without perBrand the member stays unset and no part code is derived from a brand's text.
    if (o.perBrand)
        d.itemPartCode = [](const QString& text) { return NormaliseCode(text); };
    // The article field is named by its text here and in the key above, so renaming it in the ids
    // query means changing both.
    d.filter = IdKind::Art;
    d.filterField = QByteArrayLiteral("QVR_ART_ID");
    d.onQueryFailure = logSqlFailure;
    d.trimAfter = true;
    d.onWindow = [state](const UsedPartsForCarsOptions&, TableRow& t) { state->startBrand(t.window.id, t); };
    d.row = [state](const UsedPartsForCarsOptions&, const CatalogueRow& r, TableRow& t) -> std::optional<QByteArray> {
        return state->row(r, t);
    };
    return d;
}

} // namespace

// Gives the declaration to callers that run it themselves. It loads no prices: with the price
// option on and none passed in, the state has an empty price store.
TableExport<UsedPartsForCarsOptions> usedPartsForCarsTable(const UsedPartsForCarsOptions& o, int language, int country,
                                                           std::shared_ptr<UsedPartsCounters> counters,
                                                           std::shared_ptr<const CataloguePrices> prices) {
    return usedPartsTableOf(o, usedPartsState(o, language, country, std::move(counters), std::move(prices)));
}

// The lists are tested before anything is read or logged, and the first unusable one ends the call
// with a message to the operator. The guard for stopped reads is a named local, so it covers the
// price load and the table run alike.
void ExportTableUsePartsForCars_TYP_ID(const UsedPartsForCarsOptions& o, ExportContext& ctx, int language, int country,
                                       std::shared_ptr<UsedPartsCounters> counters) {
    const WindowLanguage lang = ctx.windowLanguage();
    // Returns nothing, so that "return refuse(...)" can show the message and leave this void
    // function in one statement.
    const auto refuse = [&](const char* russian, const char* english) {
        ctx.prompter.message(pickText(lang, QString::fromUtf8(russian), QString::fromUtf8(english)));
    };
    if (o.brands.isEmpty())
        return refuse("Список брендов автомобилей пустой", "Empty list of brands cars.");
    if (o.groups.isEmpty())
        return refuse("Список товарных групп пустой.", "List of commodity groups is empty.");
    if (o.partBrands.isEmpty())
        return refuse("Список брендов запчастей пустой", "Empty list of brands parts.");
    // A list can hold entries and still have none ticked: three groups without a tick pass the
    // isEmpty() test above and give a count of 0 here.
    if (CatalogueSql::SelectedIds(o.groups, true).count == 0)
        return refuse("Нет выбранных товарных групп.", "No selected product groups.");

    // The prices are read on this thread too: a press is asked there as in the table's reads.
    const StopInReads reads(ctx, [&ctx] { return AskStopExport(ctx); });
    // Loaded afresh for this table and dropped with it.
    auto prices = std::make_shared<CataloguePrices>();
    // The state gets a read-only pointer to the same object that is filled below, so it may be
    // made before the load and still sees the loaded prices.
    const std::shared_ptr<UsedPartsState> state = usedPartsState(o, language, country, counters, prices);
    // With several readers each brand's prices are read with its look-ups.
    state->pricesPerBrand = o.prices && ctx.catalogueReaders > 1;
    // This block must stay before runTable(), because the rows take their prices from what it
    // loads.
    if (o.prices) {
        ctx.log.append(QStringLiteral("   "));
        ctx.log.append(QStringLiteral("--------------------------------------"));
        ctx.log.append(logDateTimeText(ctx.clock.now()) + QStringLiteral(" WAIT, LOAD TABLE PRICES FROM TECDOC ..."));
        // Lets pending window events run before the load keeps this thread busy.
        ctx.run.processEvents();
        // The cursor is declared outside the lambda because open() returns a reference to it. It
        // is made when the loader asks for it, and a second call would replace the cursor and end
        // the life of the first.
        std::unique_ptr<CatalogueCursor> cursor;
        const auto open = [&]() -> CatalogueCursor& {
            cursor = lookupCursor(ctx);
            return *cursor;
        };
        // With prices read per brand, the maximum is all that has to be known beforehand;
        // otherwise the whole price table is loaded now.
        if (state->pricesPerBrand)
            LoadCataloguePriceMaximum(*prices, open, country, ctx.log);
        else
            LoadCataloguePrices(*prices, open, country, ctx.log);
        ctx.log.append(logDateTimeText(ctx.clock.now()) + QStringLiteral(" WAS LOADED PRICES ..."));
    }
    // The declaration is built from the state that was just prepared, not through
    // usedPartsForCarsTable(), which would make a new state with pricesPerBrand at its default.
    runTable(usedPartsTableOf(o, state), o, ctx);
}

ExportMode usedPartsForCarsMode() {
    // The pair of lambdas first decides whether this mode applies and then runs it. byCar without
    // shop is the condition here; openCartMode() asks for both in its own options.
    return {Tag,
            [](const ExportRunOptions& options) {
                const auto& o = options.tableOptions(TableUsedPartsForCarsKey);
                return o.byCar && !o.shop;
            },
            [](const ExportRunOptions& options, ExportContext& ctx) {
                ExportTableUsePartsForCars_TYP_ID(options.tableOptions(TableUsedPartsForCarsKey), ctx,
                                                  options.exportLanguageId, options.exportCountryId);
            }};
}
