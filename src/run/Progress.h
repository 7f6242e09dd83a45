#pragma once

#include <QString>

// What a run shows of its progress: six texts and the gauge. The window decides where each text
// goes, so the run speaks only of what it reports.
class Progress {
public:
    enum Item {
        Table,    // stem of the table being written
        Total,    // records or query windows needed
        Step,     // current record or window
        Row,      // current row
        StepRows, // rows of the current query
        Waiting   // what is being waited for; shown while it holds a text, hidden when emptied
    };

    virtual ~Progress() = default;
    virtual void setText(Item which, const QString& text) = 0;
    virtual QString text(Item which) const = 0;
    virtual void setGaugeMaximum(int maximum) = 0;
    virtual void setGaugePosition(int position) = 0;
    virtual int gaugePosition() const = 0;
    // A window may show the texts and the gauge at a pace of its own; this shows them now.
    virtual void showNow() {}

    // Idle look, shown at once: "-----" in every text but the wait, the gauge at 0.
    void reset() {
        for (Item i : {Table, Total, Step, StepRows, Row})
            setText(i, QStringLiteral("-----"));
        setGaugePosition(0);
        showNow();
    }
    void stepGauge() { setGaugePosition(gaugePosition() + 1); }
};
