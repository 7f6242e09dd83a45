/*
 * Shows the row count of a table run and keeps the run's state in the Tags of two buttons, where
 * -1 means running or stop requested and 0 means not. processEvents lets clicks through during the
 * run, so a stop request can be seen by the next stopRequested. Locked controls destroyed in the
 * meantime are skipped.
 */
#include "ebay/ui/EbayTableDisplay.h"

#include "platform/Tag.h"

#include <QAbstractButton>
#include <QCoreApplication>
#include <QLabel>
#include <QListWidget>

EbayTableDisplay::EbayTableDisplay(QLabel* progress, QAbstractButton* start, QAbstractButton* stop,
                                   QList<QWidget*> locked)
    : m_progress(progress), m_start(start), m_stop(stop), m_stopTag(stop) {
    for (QWidget* w : locked)
        m_locked << w;
}

void EbayTableDisplay::showProgress(int count) {
    if (!m_progress)
        return;
    m_count.setText(m_progress, QString::number(count));
    if (m_progress->isHidden())
        m_progress->setVisible(true);
}

void EbayTableDisplay::hideProgress() {
    m_count.flush();
    if (m_progress)
        m_progress->setVisible(false);
}

// The window gets its messages at most every few milliseconds: a pass per row would cost more
// than the row.
void EbayTableDisplay::processEvents() {
    // The timer restarts after the events are handled, so the 15 ms count from the end of a pass.
    // An invalid timer, as after setRunning(false), lets the next call through at once.
    if (m_sinceEvents.isValid() && m_sinceEvents.elapsed() < 15)
        return;
    QCoreApplication::processEvents();
    m_sinceEvents.start();
}

bool EbayTableDisplay::stopRequested() const {
    return m_stopTag.tag() == -1;
}

void EbayTableDisplay::setStopRequested(bool stop) {
    setTag(m_stop, stop ? -1 : 0);
}

void EbayTableDisplay::setRunning(bool running) {
    setTag(m_start, running ? -1 : 0);
    for (const QPointer<QWidget>& w : m_locked)
        if (w)
            w->setEnabled(!running);
    if (!running) {
        m_sinceEvents.invalidate();
        m_count.flush();
    }
}

void EbayTableDisplay::tickAllPartBrands() {
    if (!m_partBrands)
        return;
    for (int i = 0; i < m_partBrands->count(); ++i)
        m_partBrands->item(i)->setCheckState(Qt::Checked);
}
