#pragma once

#include <QCheckBox>
#include <QToolButton>

// Buttons whose caption wraps onto further lines when the column is narrower than the caption,
// so that a long text (Russian ones often are) shows whole instead of being cut. They stay a
// QToolButton and a QCheckBox for everything that finds them by name and class.
class WrappingToolButton : public QToolButton {
    Q_OBJECT
public:
    explicit WrappingToolButton(QWidget* parent = nullptr);
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    bool event(QEvent* event) override;
};

class WrappingCheckBox : public QCheckBox {
    Q_OBJECT
public:
    explicit WrappingCheckBox(QWidget* parent = nullptr);
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    bool event(QEvent* event) override;
    bool hitButton(const QPoint& pos) const override;

private:
    int textIndent() const; // where the caption starts: after the indicator and its spacing
};
