#include "run/RunControl.h"

#include "platform/Tag.h"

#include <QCoreApplication>
#include <QEvent>
#include <QPointer>

// Follows the Tag of one object: a dynamic property's change is sent to the object as an event,
// whoever sets it.
class TagRunControl::TagWatch : public QObject {
public:
    explicit TagWatch(QObject* watched) : m_watched(watched), m_tag(tagOf(watched)) {
        if (watched)
            watched->installEventFilter(this);
    }
    ~TagWatch() override {
        if (m_watched)
            m_watched->removeEventFilter(this);
    }
    int tag() const { return m_watched ? m_tag : 0; }
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == m_watched && event->type() == QEvent::DynamicPropertyChange &&
            static_cast<QDynamicPropertyChangeEvent*>(event)->propertyName() == "Tag")
            m_tag = tagOf(watched);
        return false;
    }

private:
    QPointer<QObject> m_watched;
    int m_tag;
};

TagRunControl::TagRunControl(QObject* startButton, QObject* stopButton, QList<QObject*> lockedControls)
    : m_start(startButton), m_stop(stopButton), m_locked(std::move(lockedControls)),
      m_stopWatch(std::make_unique<TagWatch>(stopButton)) {}

TagRunControl::~TagRunControl() = default;

bool TagRunControl::stopRequested() const {
    return m_stopWatch->tag() == -1;
}
void TagRunControl::setStopRequested(bool stop) {
    setTag(m_stop, stop ? -1 : 0);
}
bool TagRunControl::running() const {
    return tagOf(m_start) == -1;
}
void TagRunControl::setRunning(bool running) {
    setTag(m_start, running ? -1 : 0);
}

void TagRunControl::lockChoices(bool locked) {
    // Widgets only through the "enabled" property, so this stays free of the widget headers.
    for (QObject* o : m_locked)
        if (o)
            o->setProperty("enabled", !locked);
}

void TagRunControl::processEvents() {
    if (m_sinceEvents.isValid() && m_sinceEvents.elapsed() < 5)
        return;
    QCoreApplication::processEvents();
    m_sinceEvents.start();
}
