/*
 * Measures and paints wrapped captions for a tool button and a check box. The size hints and
 * heightForWidth() come from the measured text; a layout uses them to choose a width and the
 * height that goes with it, and paintEvent() draws the caption into that space. Measuring and
 * painting have to agree on margins, indent and wrapping, or lines get cut.
 */
#include "common/ui/WrappingButtons.h"

#include <QEvent>
#include <QStyleOptionButton>
#include <QStyleOptionToolButton>
#include <QStylePainter>

namespace {
constexpr int kMargin = 4;
constexpr int kLineWidth = 360; // the widest a caption runs before it wraps when there is room
constexpr int kFlags = Qt::TextWordWrap | Qt::AlignLeft | Qt::AlignVCenter;

// The height of 100000 is no practical limit; qMax covers a width that is zero or negative once
// the margins are taken off.
QSize textSize(const QFontMetrics& fm, const QString& text, int width) {
    return fm.boundingRect(QRect(0, 0, qMax(1, width), 100000), kFlags, text).size();
}

// The widest word: below that even wrapping cannot help.
int longestWord(const QFontMetrics& fm, const QString& text) {
    int widest = 0;
    for (const QString& word : text.split(QLatin1Char(' '), Qt::SkipEmptyParts))
        widest = qMax(widest, fm.horizontalAdvance(word));
    return widest;
}

// Preferred lets a layout go below the size hint, down to minimumSizeHint(); the Fixed policy of a
// plain QToolButton would hold it at one size.
void wrapPolicy(QWidget* w) {
    QSizePolicy p(QSizePolicy::Preferred, QSizePolicy::Preferred);
    p.setHeightForWidth(true);
    w->setSizePolicy(p);
}
} // namespace

WrappingToolButton::WrappingToolButton(QWidget* parent) : QToolButton(parent) {
    wrapPolicy(this);
    setToolButtonStyle(Qt::ToolButtonTextOnly);
}

QSize WrappingToolButton::sizeHint() const {
    const QSize t = textSize(fontMetrics(), text(), kLineWidth);
    return {t.width() + 2 * kMargin, t.height() + 2 * kMargin};
}

// As narrow as the longest word; the height the layout gives by heightForWidth().
QSize WrappingToolButton::minimumSizeHint() const {
    return {longestWord(fontMetrics(), text()) + 2 * kMargin, sizeHint().height()};
}

// At a width of 108 the text wraps within 100; if it then measures 48 high, the button needs 56.
int WrappingToolButton::heightForWidth(int width) const {
    return textSize(fontMetrics(), text(), width - 2 * kMargin).height() + 2 * kMargin;
}

bool WrappingToolButton::event(QEvent* e) {
    if (e->type() == QEvent::FontChange)
        updateGeometry();
    return QToolButton::event(e);
}

void WrappingToolButton::paintEvent(QPaintEvent*) {
    QStylePainter p(this);
    QStyleOptionToolButton opt;
    initStyleOption(&opt);
    const QString caption = opt.text;
    // Given the caption, the style would draw it too, under the wrapped one.
    opt.text.clear();
    p.drawComplexControl(QStyle::CC_ToolButton, opt);
    p.drawText(rect().adjusted(kMargin, kMargin, -kMargin, -kMargin), kFlags, caption);
}

WrappingCheckBox::WrappingCheckBox(QWidget* parent) : QCheckBox(parent) {
    wrapPolicy(this);
}

int WrappingCheckBox::textIndent() const {
    QStyleOptionButton opt;
    opt.initFrom(this);
    return style()->pixelMetric(QStyle::PM_IndicatorWidth, &opt, this) +
           style()->pixelMetric(QStyle::PM_CheckBoxLabelSpacing, &opt, this) + 2;
}

QSize WrappingCheckBox::sizeHint() const {
    const QSize t = textSize(fontMetrics(), text(), kLineWidth);
    return {textIndent() + t.width() + 2, qMax(QCheckBox::sizeHint().height(), t.height() + 2)};
}

QSize WrappingCheckBox::minimumSizeHint() const {
    return {textIndent() + longestWord(fontMetrics(), text()) + 2, sizeHint().height()};
}

int WrappingCheckBox::heightForWidth(int width) const {
    const QSize t = textSize(fontMetrics(), text(), width - textIndent() - 2);
    QStyleOptionButton opt;
    opt.initFrom(this);
    return qMax(style()->pixelMetric(QStyle::PM_IndicatorHeight, &opt, this) + 2, t.height() + 2);
}

bool WrappingCheckBox::event(QEvent* e) {
    if (e->type() == QEvent::FontChange)
        updateGeometry();
    return QCheckBox::event(e);
}

// The whole rectangle takes clicks, so the further lines of a wrapped caption work like the first.
bool WrappingCheckBox::hitButton(const QPoint& pos) const {
    return rect().contains(pos);
}

void WrappingCheckBox::paintEvent(QPaintEvent*) {
    QStylePainter p(this);
    QStyleOptionButton opt;
    initStyleOption(&opt);
    const QString caption = opt.text;
    opt.text.clear();
    // The indicator at the top of the first line, the caption wrapped beside it.
    const int lineHeight = fontMetrics().height();
    QStyleOptionButton box = opt;
    // The style centres the indicator in the rectangle it gets; the full height would move it down
    // to the middle of a wrapped caption.
    box.rect = QRect(0, 0, textIndent(), qMax(lineHeight, style()->pixelMetric(QStyle::PM_IndicatorHeight) + 2));
    p.drawControl(QStyle::CE_CheckBox, box);
    // This width is one pixel more than heightForWidth() measures with, so the text does not wrap
    // onto more lines than the height was made for.
    p.drawText(QRect(textIndent(), 1, width() - textIndent() - 1, height() - 2),
               Qt::TextWordWrap | Qt::AlignLeft | Qt::AlignTop, caption);
}
