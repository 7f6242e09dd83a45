#pragma once

#include <QListWidget>
#include <QToolButton>
#include <QWidget>

// Export-language chooser; its texts stay as designed in both window languages.
class TForm6 : public QWidget {
    Q_OBJECT
public:
    explicit TForm6(QWidget* parent = nullptr);

    QListWidget* TntListBox1;
    QToolButton* SpeedButton11;
    QToolButton* SpeedButton1;
};
