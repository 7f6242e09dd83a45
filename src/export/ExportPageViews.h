/*
 * Writes progress reports straight into the Export tab's widgets, with labelOf() picking the label
 * for each enum value; it keeps only a reference to the page, so the page must outlive it.
 */
#pragma once

#include "export/ExportRunPage.h"
#include "export/Progress.h"

#include <QProgressBar>

// The Export tab's labels and gauge as progress display, for runs started outside the export run
// that report there (the shop files).
class ExportPageProgress : public Progress {
public:
    explicit ExportPageProgress(ExportRunPage& page) : m_page(page) {}
    void setLabel(Label which, const QString& text) override {
        labelOf(which)->setText(text);
        if (which == Label28)
            m_page.Label28->setVisible(!text.isEmpty());
    }
    QString label(Label which) const override { return labelOf(which)->text(); }
    // At least 1, because a QProgressBar whose minimum and maximum are both 0 shows a busy
    // animation instead of a value.
    void setGaugeMaximum(int maximum) override { m_page.Gauge1->setMaximum(qMax(1, maximum)); }
    void setGaugePosition(int position) override {
        // The raw position is kept beside the bar's clamped one: 150 against a maximum of 100
        // fills the bar, yet gaugePosition() still answers 150.
        m_position = position;
        m_page.Gauge1->setValue(qBound(0, position, m_page.Gauge1->maximum()));
    }
    int gaugePosition() const override { return m_position; }

private:
    QLabel* labelOf(Label which) const {
        switch (which) {
        case Label7:
            return m_page.Label7;
        case Label9:
            return m_page.Label9;
        case Label11:
            return m_page.Label11;
        case Label13:
            return m_page.Label13;
        case Label16:
            return m_page.Label16;
        case Label28:
            return m_page.Label28;
        }
        return m_page.Label7;
    }
    ExportRunPage& m_page;
    int m_position = 0;
};
