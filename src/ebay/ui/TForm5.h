#pragma once

#include <QWidget>

// The eBay window; its controls come with the eBay tables.
class TForm5 : public QWidget {
    Q_OBJECT
public:
    explicit TForm5(QWidget* parent = nullptr);
};
