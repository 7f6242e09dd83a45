#include "export/LabelledValueText.h"

#include "export/TextCell.h"

void LabelledValueText::add(const QString& labelWithMarker, const QString& value) {
    // A line break inside an entry would start a line of its own.
    m_text += OneLineText(labelWithMarker);
    m_text += OneLineText(value);
    m_text += QLatin1Char('\n');
}

void LabelledValueText::addUnlessBlank(const QString& labelWithMarker, const QString& value) {
    if (!isBlank(value))
        add(labelWithMarker, value);
}

bool LabelledValueText::isBlank(const QString& value) {
    for (QChar c : value)
        if (c.unicode() > ' ')
            return false;
    return true;
}
