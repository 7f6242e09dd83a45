#include "site/ui/TForm3.h"

TForm3::TForm3(QWidget* parent) : QWidget(parent, Qt::Window) {
    setObjectName(QStringLiteral("TForm3"));
    setWindowTitle(QStringLiteral("Creating site"));
    resize(700, 500);
}
