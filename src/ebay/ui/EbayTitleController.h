#pragma once

#include <QObject>
#include <QString>

class DropDownComboBox;
class QAbstractButton;
class QListWidget;
class QTableWidget;
class TForm5;

// The title composer's editors (the token list and its boxes, the title criteria names) and the
// four additional-row grids of the parts, use-for-cars and group pages.
class EbayTitleController : public QObject {
    Q_OBJECT
public:
    explicit EbayTitleController(TForm5& window);

    // A token box ticked or unticked: its token appended to the list, or taken out.
    void tokenBoxChanged(const QString& token, bool ticked);
    void SpeedButton29Click(); // move up
    void SpeedButton30Click(); // move down
    void ComboBox20DropDown();
    void SpeedButton16Click();
    void SpeedButton46Click();
    void SpeedButton47Click();

    // One additional-row grid with its drop-down.
    struct RowList {
        QTableWidget* grid;
        DropDownComboBox* names;
    };
    void rowsDropDown(const RowList& l);
    void rowsChange(const RowList& l, const QString& chosen);
    void rowsShowInfo(const RowList& l);
    void rowsDelete(const RowList& l);
    void rowsClear(const RowList& l);

private:
    void wireRows(const RowList& l, QAbstractButton* info, QAbstractButton* remove, QAbstractButton* clear);
    TForm5& m_w;
};
