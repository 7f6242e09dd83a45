#include "ebay/ui/TForm5.h"

TForm5::TForm5(QWidget* parent) : QWidget(parent, Qt::Window) {
    setObjectName(QStringLiteral("TForm5"));
    setWindowTitle(QStringLiteral("Creating tables for ebay"));
    resize(900, 650);
}
