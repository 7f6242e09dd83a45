#pragma once

#include "applicability/CarsForPartsOptions.h"
#include "applicability/ShopFiles.h"
#include "applicability/TableUsedCarsForParts.h"
#include "applicability/TableUsedPartsForCars.h"
#include "applicability/TableUsedPartsForCarsOpenCart.h"

class TableUsedPartsForCarsPage;

// The readers of the page of item 8: what each of its tables and the shop files get.
CarsForPartsOptions readCarsForPartsOptions(const TableUsedPartsForCarsPage& p);
ShopFilesOptions readShopFilesOptions(const TableUsedPartsForCarsPage& p);
UsedPartsForCarsOptions readUsedPartsForCarsOptions(const TableUsedPartsForCarsPage& page);
OpenCartOptions readOpenCartOptions(const TableUsedPartsForCarsPage& p);
