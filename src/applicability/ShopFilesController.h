#pragma once

#include "applicability/ShopFiles.h"
#include "catalogue/CatalogueCursor.h"

#include <QObject>

#include <optional>

class TForm7;
struct RunState;

// The price-list box of the page "TableUsedPartsForCars": the list of price lists and the two
// buttons that write the shop files beside them.
class ShopFilesController : public QObject {
    Q_OBJECT
public:
    ShopFilesController(TForm7& window, RunState& state);

    void SpeedButton323Click(); // choose a price list
    void SpeedButton324Click(); // add it to the list
    void SpeedButton325Click(); // delete the selected path
    void SpeedButton326Click(); // help
    void SpeedButton340Click(); // product import files
    void SpeedButton341Click(); // price and quantity update files
    void SpeedButton342Click(); // stop
    void Label169Click();       // the article-id list builder

    // The range query and catalogue cursors of the runs (tests).
    void setRangeQuery(FirstFieldQuery query) { m_rangeQuery = std::move(query); }
    std::function<std::unique_ptr<CatalogueCursor>(CatalogueRoute)> cursors;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void runFiles(ShopFile file);
    QString text(const char* russian, const char* english) const;

    TForm7& m_w;
    RunState& m_state;
    FirstFieldQuery m_rangeQuery;
};
