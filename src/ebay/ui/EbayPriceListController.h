#pragma once

#include <QObject>

class DropDownComboBox;
class TForm5;

// The price-list page: the list of workbooks and the ten drop-downs that name their columns.
class EbayPriceListController : public QObject {
    Q_OBJECT
public:
    explicit EbayPriceListController(TForm5& window);

    void SpeedButton19Click(); // add a workbook
    void SpeedButton20Click(); // delete the selected line
    void SpeedButton23Click(); // open the selected workbook
    void TntCheckListBox5Click();
    // The drop-down handlers, all alike: the column titles of the first ticked (else the first)
    // workbook.
    void columnDropDown(DropDownComboBox& combo);

private:
    TForm5& m_w;
};
