#include "common/ui/ControlText.h"

#include "TestMain.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QTest>

namespace gui_control_text {

struct TextCase {
    enum Control { Edit, Combo, EditableCombo } control = Edit;
    QStringList items;
    QString stored;
    QString shown;  // what the binder reads back and saves
    int index = -1; // the combo's chosen item after the load
};

class TestGuiControlText : public QObject {
    Q_OBJECT

private slots:
    // What a key's text does to its control, and what the binder saves again: both windows' binders
    // go through here, so a combo box of fixed items takes its stored item in either.
    void storedTextComesBack_data() {
        QTest::addColumn<TextCase>("c");
        using enum TextCase::Control;
        const QStringList items{QStringLiteral(";"), QStringLiteral(","), QStringLiteral("TAB")};
        QTest::addRow("line edit") << TextCase{Edit, {}, QStringLiteral("C:/out"), QStringLiteral("C:/out")};
        QTest::addRow("fixed items: the stored one chosen")
            << TextCase{Combo, items, QStringLiteral("TAB"), QStringLiteral("TAB"), 2};
        QTest::addRow("fixed items: an unknown text leaves the choice")
            << TextCase{Combo, items, QStringLiteral("|"), QStringLiteral(";"), 0};
        QTest::addRow("editable, items not loaded yet: the text kept")
            << TextCase{EditableCombo, {}, QStringLiteral("ArtID"), QStringLiteral("ArtID")};
        QTest::addRow("editable: the item holding the text chosen")
            << TextCase{EditableCombo, items, QStringLiteral(","), QStringLiteral(","), 1};
    }
    void storedTextComesBack() {
        QFETCH(TextCase, c);
        QLineEdit edit;
        QComboBox combo;
        combo.setEditable(c.control == TextCase::EditableCombo);
        combo.addItems(c.items);
        QWidget* w = c.control == TextCase::Edit ? static_cast<QWidget*>(&edit) : &combo;
        ControlText::set(w, c.stored, "settings");
        QCOMPARE(ControlText::of(w, "settings"), c.shown);
        if (c.control != TextCase::Edit)
            QCOMPARE(combo.currentIndex(), c.index);
    }

    // A key bound to a control of another kind is told, not taken.
    void otherKindsAreTold() {
        QCheckBox box;
        box.setObjectName(QStringLiteral("CheckBox1"));
        QTest::ignoreMessage(QtWarningMsg, "eBay settings: CheckBox1 holds no text");
        ControlText::set(&box, QStringLiteral("x"), "eBay settings");
        QTest::ignoreMessage(QtWarningMsg, "settings: CheckBox1 is not of the expected kind");
        QCOMPARE(ControlText::as<QLineEdit>(&box, "CheckBox1", "settings"), nullptr);
        QCOMPARE(ControlText::as<QCheckBox>(&box, "CheckBox1", "settings"), &box);
        QCOMPARE(ControlText::as<QCheckBox>(nullptr, "CheckBox1", "settings"), nullptr);
    }
};

TARVELO_TEST_MAIN(TestGuiControlText)
} // namespace gui_control_text
#include "TestGuiControlText.moc"
