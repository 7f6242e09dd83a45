#pragma once

#include <QWidget>

// Run window of the site generator; its controls come with the site generator.
class TForm3 : public QWidget {
    Q_OBJECT
public:
    explicit TForm3(QWidget* parent = nullptr);
};
