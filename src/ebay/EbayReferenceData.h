#pragma once

#include <QList>
#include <QString>

// One data row of the additional-columns workbook: an extra column of a table and its value.
struct EbayAdditionalColumn {
    QString ColumnName;
    QString Value;
    QString Description;
};

// One data row of the category workbook "CategoriesEbay.xls".
struct EbayCategory {
    QString Text1 = {}, Text2 = {}, Text3 = {}, Text4 = {}, Text5 = {};
    QString GroupText1 = {}, GroupText2 = {};
    int EbayCategoryId = 0;
    int GroupKey = 0; // the catalogue GA_ID it stands for
};

// The reference data the eBay window holds from its workbooks, loaded at every opening.
struct EbayReferenceData {
    QList<EbayCategory> EbayCategories;
    QList<EbayAdditionalColumn> EbayAdditionalColumns;

    // The first column of exactly that name (letter case counts); nullptr when there is none.
    const EbayAdditionalColumn* additionalColumn(const QString& name) const {
        for (const EbayAdditionalColumn& c : EbayAdditionalColumns)
            if (c.ColumnName == name)
                return &c;
        return nullptr;
    }
};
