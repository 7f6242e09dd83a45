/*
 * Builds the borderless run window and drives one build through it. showAndRun shows the window,
 * which leads through showEvent to FormShow: the main window is disabled, the captions are reset
 * and m_ranThisShowing is cleared. FormActivate then calls run directly and comes back only when
 * the build is over. While m_running is set, closeEvent refuses to close; afterwards it goes
 * through FormClose, which enables the main window again. attachTo has to come before showing, or
 * there is no main window to disable, no message and only English captions.
 */
#include "site/ui/TForm3.h"

#include "common/ui/MainWindowFrame.h"
#include "platform/Opener.h"
#include "platform/Prompter.h"
#include "platform/Services.h"
#include "platform/Tag.h"

#include <QCloseEvent>
#include <QDir>
#include <QHBoxLayout>
#include <QScrollBar>
#include <QStyle>
#include <QVBoxLayout>

// The part number has no field of its own: it lives in the Tag of the list widget, which the
// constructor sets to 1.
int TForm3::ListLog::part() const {
    return tagOf(m_list);
}

void TForm3::ListLog::setPart(int part) {
    setTag(m_list, part);
}

TForm3::TForm3(QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint) {
    setObjectName(QStringLiteral("TForm3"));
    setWindowTitle(QStringLiteral("TARVELO"));
    setWindowModality(Qt::ApplicationModal);
    resize(1039, 564);
    // The bold font is set before the child widgets are made, so the width measured for Label4
    // further down is that of bold digits.
    QFont bold = font();
    bold.setBold(true);
    setFont(bold);
    setAutoFillBackground(true);

    auto named = [this](auto* w, const char* name) {
        w->setObjectName(QString::fromLatin1(name));
        w->setParent(this);
        return w;
    };
    ListBox1 = named(new QListWidget, "ListBox1");
    ProgressBar1 = named(new QProgressBar, "ProgressBar1");
    Label1 = named(new QLabel, "Label1");
    Label2 = named(new QLabel, "Label2");
    Label3 = named(new QLabel, "Label3");
    Label4 = named(new QLabel, "Label4");
    SpeedButton243 = named(new QToolButton, "SpeedButton243");
    SpeedButton1 = named(new QToolButton, "SpeedButton1");
    SpeedButton138 = named(new QToolButton, "SpeedButton138");
    // The log wraps ListBox1, so the list must exist first. Tag 1 marks the first part, which
    // SpeedButton138Click saves without a part header.
    m_log = std::make_unique<ListLog>(ListBox1);
    setTag(ListBox1, 1);

    ProgressBar1->setTextVisible(false);
    Label2->setTextFormat(Qt::PlainText);
    Label2->setMinimumWidth(300);
    // Room for any working set, so the number is never cut while the build holds the thread.
    Label4->setMinimumWidth(Label4->fontMetrics().horizontalAdvance(QStringLiteral("99999999K")) + 8);
    SpeedButton1->setIcon(style()->standardIcon(QStyle::SP_DialogCloseButton));
    SpeedButton1->setToolTip(QStringLiteral("Close"));
    SpeedButton138->setIcon(style()->standardIcon(QStyle::SP_DialogSaveButton));
    SpeedButton138->setToolTip(QStringLiteral("LogCreatorSite.txt"));
    for (QToolButton* b : {SpeedButton1, SpeedButton138})
        b->setIconSize(QSize(24, 24));
    SpeedButton243->setToolButtonStyle(Qt::ToolButtonTextOnly);
    SpeedButton243->setMinimumHeight(32);

    auto* top = new QHBoxLayout;
    top->addWidget(Label1);
    top->addWidget(Label2, 1);
    top->addWidget(SpeedButton138);
    top->addWidget(SpeedButton1);
    auto* memory = new QHBoxLayout;
    memory->addWidget(Label3);
    memory->addWidget(Label4);
    memory->addStretch(1);
    memory->addWidget(SpeedButton243);
    auto* box = new QVBoxLayout(this);
    box->addLayout(top);
    box->addWidget(ProgressBar1);
    box->addWidget(ListBox1, 1);
    box->addLayout(memory);
    // A borderless window still shows where it ends.
    setStyleSheet(QStringLiteral("TForm3 { border: 2px solid palette(dark); }"));
    // A plain QWidget subclass does not paint its style sheet border unless this attribute is set.
    setAttribute(Qt::WA_StyledBackground, true);

    connect(SpeedButton243, &QToolButton::clicked, this, &TForm3::SpeedButton243Click);
    connect(SpeedButton1, &QToolButton::clicked, this, &TForm3::SpeedButton1Click);
    connect(SpeedButton138, &QToolButton::clicked, this, &TForm3::SpeedButton138Click);
}

void TForm3::attachTo(MainWindowFrame& frame) {
    // Only the address is kept, so the frame must outlive this window. m_prompter is filled
    // together with it, which is why other methods test m_frame alone before using the prompter.
    m_frame = &frame;
    m_prompter.emplace(frame.services().prompter, this);
}

WindowLanguage TForm3::language() const {
    return m_frame ? m_frame->windowLanguage() : WindowLanguage::English;
}

void TForm3::showAndRun() {
    if (m_frame) {
        // Centred on the main window.
        const QRect main = m_frame->frameWidget().frameGeometry();
        // With this window at 1039 by 564, rect().center() is (519, 281); a main window centred at
        // (719, 481) then puts the top left corner at (200, 200).
        move(main.center() - rect().center());
    }
    // show() runs FormShow before it returns, so m_ranThisShowing is already false when
    // FormActivate tests it below.
    show();
    raise();
    activateWindow();
    FormActivate();
}

void TForm3::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // Spontaneous show events come from the window system, for instance when a minimised window is
    // restored; a reset on those would allow a second build.
    if (!event->spontaneous())
        FormShow();
}

void TForm3::FormShow() {
    if (m_frame)
        m_frame->frameWidget().setEnabled(false);
    SpeedButton243->setVisible(true);
    setTag(SpeedButton243, 0);
    Label2->clear();
    Label4->clear();
    ProgressBar1->setValue(0);
    const WindowLanguage lang = language();
    SpeedButton243->setText(pickText(lang, QStringLiteral("ОСТАНОВИТЬ СОЗДАНИЕ САЙТА"),
                                     QStringLiteral("STOP THE BUILDING OF SITE")));
    Label1->setText(pickText(lang, QStringLiteral("НАЗВАНИЕ ПРОЦЕССА :"), QStringLiteral("NAME OF PROCESS :")));
    Label3->setText(pickText(lang, QStringLiteral("Memory (рабочий обьем) :"), QStringLiteral("Memory (working Set) :")));
    // The captions changed length: lay out now, before the build holds the thread.
    layout()->activate();
    m_ranThisShowing = false;
}

void TForm3::FormActivate() {
    // One build per showing: later activations (after a message box, a return from another
    // window) start nothing.
    if (m_ranThisShowing || m_running || !isVisible())
        return;
    m_ranThisShowing = true;
    m_running = true;
    if (run)
        run();
    m_log->flush();
    m_running = false;
    setTag(SpeedButton243, 0);
    SpeedButton243->setVisible(false);
}

bool TForm3::FormCloseQuery() {
    if (!m_running)
        return true;
    if (m_frame)
        m_prompter->message(
            pickText(language(),
                     QStringLiteral("Нет возможности закрыть окно программы, так как идет процесс создания сайта. "
                                    "Нужно остановить процесс создания сайта или дождаться его окончания !"),
                     QStringLiteral("You cannot close the window, because go the process of creating site. You must "
                                    "stop the create process or wait for it to end !")),
            Prompter::Kind::Warning);
    return false;
}

void TForm3::FormClose() {
    if (m_frame)
        m_frame->frameWidget().setEnabled(true);
}

void TForm3::closeEvent(QCloseEvent* event) {
    if (!FormCloseQuery()) {
        event->ignore();
        return;
    }
    // Only the close event leads here: a bare hide() would leave the main window disabled, so end
    // a showing with close().
    FormClose();
    event->accept();
}

void TForm3::SpeedButton243Click() {
    // The click only lowers the flag to 0; the build is over when run returns, not before.
    if (tagOf(SpeedButton243) != 0)
        setTag(SpeedButton243, 0);
}

void TForm3::SpeedButton1Click() {
    close();
}

void TForm3::SpeedButton138Click() {
    const int part = m_log->part();
    QString name = SiteLogFile::name();
    if (part > 1) {
        const QStringList header = SiteLogFile::partHeader(part);
        // Both lines are inserted at row 0, so the second goes in first and header[0] ends on top.
        m_log->insert(0, header[1]);
        m_log->insert(0, header[0]);
        name = SiteLogFile::name(part);
    }
    QString why;
    if (!SiteLogFile::save(name, m_log->lines(), &why)) {
        // The two-argument arg() fills both places in one pass, so a "%2" inside the path stays as
        // it is.
        if (m_frame)
            m_prompter->message(pickText(language(), QStringLiteral("Не удалось сохранить файл \"%1\": %2"),
                                         QStringLiteral("The file \"%1\" could not be saved: %2"))
                                    .arg(QDir::toNativeSeparators(QDir::current().absoluteFilePath(name)), why),
                                Prompter::Kind::Error);
        return;
    }
    if (m_frame)
        m_frame->services().opener.openFile(QDir::current().absoluteFilePath(name));
}
