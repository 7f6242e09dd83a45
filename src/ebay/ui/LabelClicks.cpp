/*
 * Each label gets this object as its event filter and one handler in a hash keyed by the label;
 * the filter looks the handler up when a mouse button is released.
 */
#include "ebay/ui/LabelClicks.h"

#include <QLabel>
#include <QMouseEvent>

void LabelClicks::on(QLabel* label, std::function<void()> click) {
    if (!label)
        return;
    label->setCursor(Qt::PointingHandCursor);
    label->installEventFilter(this);
    // A second call for the same label replaces its handler.
    m_clicks.insert(label, std::move(click));
}

bool LabelClicks::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::MouseButtonRelease) {
        const auto* mouse = static_cast<QMouseEvent*>(event);
        const auto* widget = static_cast<QWidget*>(watched);
        const auto click = m_clicks.constFind(watched);
        // Releasing outside the label after a press on it runs nothing.
        if (mouse->button() == Qt::LeftButton && click != m_clicks.constEnd() &&
            widget->rect().contains(mouse->position().toPoint())) {
            click.value()();
            return true;
        }
    }
    return QObject::eventFilter(watched, event);
}
