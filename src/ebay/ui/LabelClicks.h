#pragma once

#include <QHash>
#include <QObject>

#include <functional>

class QLabel;

// Labels that act as links: a left click (a release over the label) runs the handler.
class LabelClicks : public QObject {
public:
    explicit LabelClicks(QObject* parent = nullptr) : QObject(parent) {}
    void on(QLabel* label, std::function<void()> click);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QHash<QObject*, std::function<void()>> m_clicks;
};
