#pragma once

#include <QEvent>
#include <QObject>
#include <QPointer>
#include <QWidget>

#include <functional>

// Events of one widget handed to a function, through a filter that the widget owns: it goes
// with the widget, and it passes nothing on once the context (the controller whose function it
// calls) is gone, so no handler runs into a window being destroyed.
class WidgetEventFilter : public QObject {
public:
    // handler: true consumes the event.
    WidgetEventFilter(QWidget* widget, QObject* context, std::function<bool(QEvent*)> handler)
        : QObject(widget), m_context(context), m_handler(std::move(handler)) {
        widget->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (m_context && watched == parent() && m_handler(event))
            return true;
        return QObject::eventFilter(watched, event);
    }

private:
    QPointer<QObject> m_context;
    std::function<bool(QEvent*)> m_handler;
};

inline void onEvent(QWidget* widget, QObject* context, std::function<bool(QEvent*)> handler) {
    if (widget)
        new WidgetEventFilter(widget, context, std::move(handler));
}

// A click of the left button on a widget that has no clicked signal (a label used as a link).
void onClick(QWidget* widget, QObject* context, std::function<void()> handler);
