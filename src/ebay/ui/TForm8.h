#pragma once

#include <QWidget>

// Wait window of the eBay window.
class TForm8 : public QWidget {
    Q_OBJECT
public:
    explicit TForm8(QWidget* parent = nullptr);
};
