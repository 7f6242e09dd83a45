/*
 * Connects the start and stop buttons of five table pages to runs of the table driver. A start
 * handler builds a display from its page's label and buttons, gets run services for that display
 * from the window, reads the page and common options, and passes them on: brands, shop categories
 * and cars go to runSingleTable, parts and part images to runBrandTable. The stop handlers run
 * nothing and only set a tag on the stop button. The class keeps no run state of its own, just a
 * reference to the window.
 */
#include "ebay/ui/EbayTablesController.h"

#include "ebay/EbayTableBrands.h"
#include "ebay/EbayTableCars.h"
#include "ebay/EbayTableShopCategory.h"
#include "ebay/ui/EbayPartImagesPage.h"
#include "ebay/ui/EbayPartOptionsReaders.h"
#include "ebay/ui/EbaySelectionPanel.h"
#include "ebay/ui/EbayTablePartsPage.h"
#include "platform/Tag.h"
#include "ebay/ui/EbayCommonOptionsPanel.h"
#include "ebay/ui/EbayListsController.h"
#include "ebay/ui/EbayShopCategoryPage.h"
#include "ebay/ui/EbayTableBrandsPage.h"
#include "ebay/ui/EbayTableCarsPage.h"
#include "ebay/ui/EbayTableDisplay.h"
#include "ebay/ui/TForm5.h"

// The window is the Qt parent as well as the target of m_w, so it deletes this object with itself.
// Its pages are dereferenced here and must exist beforehand. The lambdas drop the outcome, which
// only direct callers receive.
EbayTablesController::EbayTablesController(TForm5& window) : QObject(&window), m_w(window) {
    connect(m_w.brands->SpeedButton17, &QToolButton::clicked, this, [this] { SpeedButton17Click(); });
    connect(m_w.shopCategory->SpeedButton18, &QToolButton::clicked, this, [this] { SpeedButton18Click(); });
    connect(m_w.cars->SpeedButton21, &QToolButton::clicked, this, [this] { SpeedButton21Click(); });
    connect(m_w.parts->SpeedButton37, &QToolButton::clicked, this, [this] { SpeedButton37Click(); });
    connect(m_w.parts->SpeedButton38, &QToolButton::clicked, this, [this] { SpeedButton38Click(); });
    connect(m_w.images->SpeedButton26, &QToolButton::clicked, this, [this] { SpeedButton26Click(); });
    connect(m_w.images->SpeedButton28, &QToolButton::clicked, this, [this] { SpeedButton28Click(); });
}

EbayRunOutcome EbayTablesController::SpeedButton17Click() {
    // Declared before the services made from it, because locals are destroyed in reverse order and
    // s must go first. The null argument stands where the parts and images runs pass their stop
    // button.
    EbayTableDisplay display(m_w.brands->Label136, m_w.brands->SpeedButton17, nullptr, m_w.runLockedControls());
    EbayRunServices s = m_w.runServices(display);
    return runSingleTable(EbayTableBrands::table(), readBrandsOptions(*m_w.brands), readCommonOptions(*m_w.common), s);
}

EbayRunOutcome EbayTablesController::SpeedButton18Click() {
    EbayTableDisplay display(m_w.shopCategory->Label137, m_w.shopCategory->SpeedButton18, nullptr,
                             m_w.runLockedControls());
    EbayRunServices s = m_w.runServices(display);
    return runSingleTable(EbayTableShopCategory::table(),
                          readShopCategoryOptions(*m_w.shopCategory, m_w.lists().language()),
                          readCommonOptions(*m_w.common), s);
}

EbayRunOutcome EbayTablesController::SpeedButton21Click() {
    EbayTableDisplay display(m_w.cars->Label138, m_w.cars->SpeedButton21, nullptr, m_w.runLockedControls());
    EbayRunServices s = m_w.runServices(display);
    return runSingleTable(EbayTableCars::table(),
                          readCarsOptions(*m_w.cars, *m_w.selection, m_w.lists().language(), m_w.lists().region()),
                          readCommonOptions(*m_w.common), s);
}

EbayRunOutcome EbayTablesController::SpeedButton37Click() {
    EbayTableDisplay display(m_w.parts->Label140, m_w.parts->SpeedButton37, m_w.parts->SpeedButton38,
                             m_w.runLockedControls());
    // The brand-driven runs also give the display the list of part brands, before the services are
    // made from it.
    display.setPartBrands(m_w.selection->TntCheckListBox2);
    EbayRunServices s = m_w.runServices(display);
    return runBrandTable(EbayTableParts::table(), readPartsOptions(m_w), readCommonOptions(*m_w.common), s);
}

void EbayTablesController::SpeedButton38Click() {
    // The request counts only while the start button's tag is -1: then the stop tag becomes -1,
    // and with any other start tag it is put back to 0.
    setTag(m_w.parts->SpeedButton38, tagOf(m_w.parts->SpeedButton37) == -1 ? -1 : 0);
}

EbayRunOutcome EbayTablesController::SpeedButton26Click() {
    EbayTableDisplay display(m_w.images->Label141, m_w.images->SpeedButton26, m_w.images->SpeedButton28,
                             m_w.runLockedControls());
    display.setPartBrands(m_w.selection->TntCheckListBox2);
    EbayRunServices s = m_w.runServices(display);
    return runBrandTable(EbayTablePartImages::table(), readImagesOptions(m_w), readCommonOptions(*m_w.common), s);
}

void EbayTablesController::SpeedButton28Click() {
    setTag(m_w.images->SpeedButton28, tagOf(m_w.images->SpeedButton26) == -1 ? -1 : 0);
}
