#pragma once

#include "common/ui/TextThrottle.h"
#include "ebay/EbayTableRun.h"
#include "platform/Tag.h"

#include <QElapsedTimer>
#include <QList>
#include <QPointer>

class QAbstractButton;
class QLabel;
class QListWidget;
class QWidget;

// A table's progress label, its start and stop buttons (their Tags hold the running mark and the
// stop request) and the controls it disables while it runs.
class EbayTableDisplay : public EbayRunDisplay {
public:
    EbayTableDisplay(QLabel* progress, QAbstractButton* start, QAbstractButton* stop, QList<QWidget*> locked);

    void showProgress(int count) override;
    void hideProgress() override;
    void processEvents() override;
    bool stopRequested() const override;
    void setStopRequested(bool stop) override;
    void setRunning(bool running) override;
    void tickAllPartBrands() override;
    // The part-brand list a part table ticks whole when nothing of it is ticked.
    void setPartBrands(QListWidget* list) { m_partBrands = list; }

private:
    QPointer<QLabel> m_progress;
    QPointer<QAbstractButton> m_start;
    QPointer<QAbstractButton> m_stop;
    QList<QPointer<QWidget>> m_locked;
    QPointer<QListWidget> m_partBrands;
    QElapsedTimer m_sinceEvents;
    // Counted and asked after every line.
    TextThrottle m_count;
    TagWatch m_stopTag;
};
