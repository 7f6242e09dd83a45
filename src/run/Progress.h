#pragma once

#include <QString>

// The progress display of the Export tab: five labels and the gauge.
class Progress {
public:
    enum Label {
        Label7,  // stem of the table being written
        Label9,  // records or query windows needed
        Label11, // current record or window
        Label13, // current row
        Label16, // rows of the current query
        Label28  // what is being waited for; shown while it holds a text, hidden when emptied
    };

    virtual ~Progress() = default;
    virtual void setLabel(Label which, const QString& text) = 0;
    virtual QString label(Label which) const = 0;
    virtual void setGaugeMaximum(int maximum) = 0;
    virtual void setGaugePosition(int position) = 0;
    virtual int gaugePosition() const = 0;

    // Idle look: "-----" in every label, the gauge at 0.
    void reset() {
        for (Label l : {Label7, Label9, Label11, Label16, Label13})
            setLabel(l, QStringLiteral("-----"));
        setGaugePosition(0);
    }
    void stepGauge() { setGaugePosition(gaugePosition() + 1); }
};
