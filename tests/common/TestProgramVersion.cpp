#include "common/ProgramVersion.h"

#include "TestMain.h"

#include <QRegularExpression>
#include <QtTest>

namespace program_version {

class TestProgramVersion : public QObject {
    Q_OBJECT
private slots:
    void fourNumbers() {
        QVERIFY(QRegularExpression(QStringLiteral("^\\d+\\.\\d+\\.\\d+\\.\\d+$")).match(ProgramVersionText()).hasMatch());
    }
};

TARVELO_TEST_GUILESS_MAIN(TestProgramVersion)
} // namespace program_version
#include "TestProgramVersion.moc"
