#include "ebay/ui/TForm8.h"

TForm8::TForm8(QWidget* parent) : QWidget(parent, Qt::Dialog) {
    setObjectName(QStringLiteral("TForm8"));
    resize(360, 120);
}
