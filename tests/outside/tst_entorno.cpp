/*
 * Checks Entorno's two station identities against the login environment and the host name. It also
 * checks that AjustarVentana brings a shown window inside the primary screen's work area, and
 * moves it only when it does not already fit. Environment variables are restored before each
 * comparison, so a failing QCOMPARE cannot leave them changed.
 */
#include "Entorno.h"
#include <QApplication>
#include <QScreen>
#include <QTest>
#include <unistd.h>

// The station's identity and the placing of windows on the (offscreen) screen.
class TestEntorno : public QObject {
    Q_OBJECT
private slots:
    void identidadBIsTheLoginName();
    void identidadBWithoutLoginEnvironment();
    void identidadAIsTheHostName();
    void ajustarVentana_data();
    void ajustarVentana();
};

void TestEntorno::identidadBIsTheLoginName()
{
    // USER is put back before QCOMPARE, because a failed compare returns from the function at
    // once.
    const QByteArray saved = qgetenv("USER");
    qputenv("USER", "ana");
    const QString name = Entorno::IdentidadB();
    qputenv("USER", saved);
    QCOMPARE(name, QStringLiteral("ana"));
}

void TestEntorno::identidadBWithoutLoginEnvironment()
{
    // With all three login variables unset, IdentidadB must still return a name. USERNAME is put
    // back only when it had a value, since qputenv with empty bytes would leave it set but empty.
    const QByteArray user = qgetenv("USER"), logname = qgetenv("LOGNAME"), username = qgetenv("USERNAME");
    qunsetenv("USER");
    qunsetenv("LOGNAME");
    qunsetenv("USERNAME");
    const QString name = Entorno::IdentidadB();
    qputenv("USER", user);
    qputenv("LOGNAME", logname);
    if (!username.isEmpty())
        qputenv("USERNAME", username);
    QVERIFY(!name.isEmpty());  // the system's account name
}

void TestEntorno::identidadAIsTheHostName()
{
    char host[256] = {};
    // One byte less than the buffer is passed, so the zero-filled last byte always ends the
    // string.
    QVERIFY(gethostname(host, sizeof host - 1) == 0);
    QCOMPARE(Entorno::IdentidadA(), QString::fromLocal8Bit(host));
}

void TestEntorno::ajustarVentana_data()
{
    // Rects are given relative to the work area and shifted by its top-left corner, so the rows
    // hold whatever the screen offset is.
    QTest::addColumn<QRect>("placed");  // relative to the screen's work area
    QTest::addColumn<bool>("moved");
    QTest::newRow("inside stays") << QRect(10, 10, 200, 100) << false;
    QTest::newRow("far to the left and above") << QRect(-5000, -5000, 200, 100) << true;
    // 700 plus a width of 300 reaches x 1000, which is off the right edge only on a work area
    // narrower than that.
    QTest::newRow("partly off the right edge") << QRect(700, 10, 300, 100) << true;
    QTest::newRow("larger than the screen") << QRect(0, 0, 3000, 2000) << true;
}

void TestEntorno::ajustarVentana()
{
    QFETCH(QRect, placed);
    QFETCH(bool, moved);
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    QWidget window;
    window.setGeometry(placed.translated(area.topLeft()));
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    // frameGeometry includes the window frame, which is the rectangle that must fit. It is taken
    // after exposure, so the window system's own placement is the baseline.
    const QRect before = window.frameGeometry();
    Entorno::AjustarVentana(&window);
    QVERIFY2(area.contains(window.frameGeometry()),
             qPrintable(QStringLiteral("%1,%2 %3x%4").arg(window.x()).arg(window.y()).arg(window.width()).arg(window.height())));
    // A window that already fits must be left exactly where it is, not just kept inside.
    QCOMPARE(window.frameGeometry() != before, moved);
}

QTEST_MAIN(TestEntorno)
#include "tst_entorno.moc"
