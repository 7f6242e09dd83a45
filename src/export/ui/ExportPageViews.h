#pragma once

#include "export/ui/ExportRunPage.h"
#include "common/ui/GaugeThrottle.h"
#include "common/ui/TextThrottle.h"
#include "run/Progress.h"

#include <QProgressBar>

// The labels and Gauge1 of the Export tab, for the export run and the runs that report there
// (the shop files). The gauge keeps a maximum of at least 1: a progress bar with an empty range
// turns into a busy indicator. Runs step the gauge and the row labels per row or every few rows:
// they are repainted at a pace the eye can follow, not per row.
class ExportPageProgress : public Progress {
public:
    explicit ExportPageProgress(ExportRunPage& page) : m_page(page), m_gauge(page.Gauge1) {}
    void setText(Item which, const QString& text) override {
        if (which == Waiting) {
            // Seldom, and shown or hidden with its text.
            m_page.Label28->setText(text);
            m_page.Label28->setVisible(!text.isEmpty());
            return;
        }
        m_texts.setText(labelOf(which), text);
    }
    QString text(Item which) const override { return m_texts.text(labelOf(which)); }
    void setGaugeMaximum(int maximum) override {
        m_gauge.setMaximum(qMax(1, maximum));
        show();
    }
    void setGaugePosition(int position) override {
        m_position = position;
        show();
    }
    int gaugePosition() const override { return m_position; }
    void showNow() override {
        m_texts.flush();
        m_gauge.flush();
    }

private:
    // Where the tab shows each text.
    QLabel* labelOf(Item which) const {
        switch (which) {
        case Table:
            return m_page.Label7;
        case Total:
            return m_page.Label9;
        case Step:
            return m_page.Label11;
        case Row:
            return m_page.Label13;
        case StepRows:
            return m_page.Label16;
        case Waiting:
            return m_page.Label28;
        }
        return m_page.Label7;
    }
    void show() { m_gauge.setValue(qBound(0, m_position, m_gauge.maximum())); }

    ExportRunPage& m_page;
    TextThrottle m_texts;
    GaugeThrottle m_gauge;
    int m_position = 0;
};
