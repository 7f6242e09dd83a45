#pragma once

#include <QPointer>
#include <QWidget>

class QFrame;
class QLabel;

// The wait window: a borderless strip on top of every window, centred on the desktop, while a
// price list loads. The window it belongs to is disabled exactly while it is shown.
class TForm8 : public QWidget {
    Q_OBJECT
public:
    explicit TForm8(QWidget* parent = nullptr);

    void setDisabledWhileShown(QWidget* window) { m_owner = window; }

    QFrame* Panel1 = nullptr;
    QLabel* Caption = nullptr;

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    QPointer<QWidget> m_owner;
};
