/*
 * Calls a handler when the left button is released over a widget's event filter, without consuming
 * the event.
 */
#include "common/ui/WidgetEvents.h"

#include <QMouseEvent>

void onClick(QWidget* widget, QObject* context, std::function<void()> handler) {
    onEvent(widget, context, [handler = std::move(handler)](QEvent* event) {
        if (event->type() == QEvent::MouseButtonRelease && static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton)
            handler();
        return false;
    });
}
