#pragma once

#include "applicability/ShopFiles.h"
#include "run/IdRangeLoader.h"

#include <QObject>

#include <optional>

class MainWindowFrame;
struct RunState;

// The price-list box of the page "TableUsedPartsForCars": the list of price lists and the two
// buttons that write the shop files beside them.
class ShopFilesController : public QObject {
    Q_OBJECT
public:
    ShopFilesController(MainWindowFrame& window, RunState& state);

    void SpeedButton323Click(); // choose a price list
    void SpeedButton324Click(); // add it to the list
    void SpeedButton325Click(); // delete the selected path
    void SpeedButton326Click(); // help
    void SpeedButton340Click(); // product import files
    void SpeedButton341Click(); // price and quantity update files
    void SpeedButton342Click(); // stop
    void Label169Click();       // the article-id list builder

    // The range query of the runs (tests); by default on the catalogue session's data set.
    void setRangeQuery(FirstFieldQuery query) { m_rangeQuery = std::move(query); }

private:
    void runFiles(ShopFile file);
    QString text(const char* russian, const char* english) const;

    MainWindowFrame& m_w;
    RunState& m_state;
    FirstFieldQuery m_rangeQuery;
};
