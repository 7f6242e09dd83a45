#pragma once

#include <QObject>
#include <QPointer>
#include <QVariant>

// The integer Tag of a control: run flags live in the Tag of start and stop buttons
// (-1 set, 0 clear). Kept as a dynamic property so any widget can carry one.
inline int tagOf(const QObject* o) { return o ? o->property("Tag").toInt() : 0; }
inline void setTag(QObject* o, int value) {
    if (o)
        o->setProperty("Tag", value);
}

// Follows the Tag of one object, for a flag asked after every row: a property looked up by its
// name walks the object's class tree each time, while a dynamic property's change is sent to the
// object as an event, whoever sets it. A watched object gone reads as 0.
class TagWatch : public QObject {
public:
    explicit TagWatch(QObject* watched);
    ~TagWatch() override;
    int tag() const { return m_watched ? m_tag : 0; }
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QPointer<QObject> m_watched;
    int m_tag;
};
