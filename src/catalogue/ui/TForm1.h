#pragma once

#include <QLabel>
#include <QListWidget>
#include <QToolButton>
#include <QWidget>

// Export-country chooser: the countries, the country groups and the choose button.
class TForm1 : public QWidget {
    Q_OBJECT
public:
    explicit TForm1(QWidget* parent = nullptr);

    QLabel* StaticText2;
    QListWidget* TntListBox1;
    QLabel* StaticText1;
    QListWidget* TntListBox2;
    QWidget* Panel1;
    QToolButton* SpeedButton11;
    QToolButton* SpeedButton1;
};
