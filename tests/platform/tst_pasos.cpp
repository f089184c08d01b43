/*
 * Checks the Pasos step runner. Each call runs one callable, and when it throws, the handler given
 * at construction receives an AppError and returns a Vb answer. That answer decides whether the
 * step runs again, is passed over, or the whole routine is left. The table-driven case scripts how
 * often step 2 fails and which answers the handler gives, then compares the trace of steps run,
 * left(), lastAnswer() and the error numbers the handler saw. The remaining cases check the
 * routine from omitir(), which goes past every failure, and how standard library exceptions and
 * AppErrors reach the handler.
 */
#include "Pasos.h"
#include "Prompts.h"
#include <QTest>
#include <stdexcept>

// Runs three steps; step 2 fails `failures` times (-1: always) and the handler answers
// from `answers` in turn. The trace lists every step run.
class TestPasos : public QObject {
    Q_OBJECT
private slots:
    void handlerAnswers_data();
    void handlerAnswers();
    void omitirSkipsEveryFailingStep();
    void libraryExceptionReachesHandlerAsAppError();
    void appErrorReachesHandlerUnchanged();
};

// Worked example for 'retry then ignore': step 2 always fails, the first failure is answered Retry
// so step 2 runs again and fails, and Ignore then moves on to step 3, giving the trace "1 2 2 3".
void TestPasos::handlerAnswers_data()
{
    QTest::addColumn<int>("failures");
    QTest::addColumn<QList<int>>("answers");
    QTest::addColumn<QString>("trace");
    QTest::addColumn<bool>("left");

    QTest::newRow("no failure asks nothing") << 0 << QList<int>{} << "1 2 3" << false;
    QTest::newRow("retry runs the failed step again") << 1 << QList<int>{Vb::Retry} << "1 2 2 3" << false;
    QTest::newRow("two failures, two retries") << 2 << QList<int>{Vb::Retry, Vb::Retry} << "1 2 2 2 3" << false;
    QTest::newRow("ignore goes on with the next step") << -1 << QList<int>{Vb::Ignore} << "1 2 3" << false;
    QTest::newRow("retry then ignore") << -1 << QList<int>{Vb::Retry, Vb::Ignore} << "1 2 2 3" << false;
    QTest::newRow("abort leaves") << -1 << QList<int>{Vb::Abort} << "1 2" << true;
    QTest::newRow("retry then abort leaves") << -1 << QList<int>{Vb::Retry, Vb::Abort} << "1 2 2" << true;
    QTest::newRow("cancel leaves") << -1 << QList<int>{Vb::Cancel} << "1 2" << true;
    // An answer of 0 matches none of the Vb buttons, and the expected outcome is the same as for
    // Abort or Cancel: the routine is left.
    QTest::newRow("no answer leaves") << -1 << QList<int>{0} << "1 2" << true;
}

void TestPasos::handlerAnswers()
{
    QFETCH(int, failures);
    QFETCH(QList<int>, answers);
    QFETCH(QString, trace);
    QFETCH(bool, left);

    QStringList ran;
    int handlerCalls = 0;
    QList<long> numbers;
    // The handler records each error number and returns the scripted answers in order. A call
    // beyond the list gets -99, which no row expects, so an extra handler call shows up in the
    // count and number checks below.
    Pasos p([&](const AppError& e) {
        numbers << e.number;
        return answers.value(handlerCalls++, -99);
    });
    int failed = 0;
    // step(n) builds the callable for step n. It captures failures and n by value but ran and
    // failed by reference, so the trace and the failure count are shared by every step and every
    // retry.
    auto step = [&](int n) {
        return [&ran, &failed, failures, n] {
            ran << QString::number(n);
            // Only step 2 can fail. With a nonnegative failures it fails on its first failures
            // runs only, so a retry after that succeeds; with -1 it fails every time.
            if (n == 2 && (failures < 0 || failed < failures)) {
                ++failed;
                throw AppError(ErrNum::NoCurrentRecord, QStringLiteral("No current record"));
            }
        };
    };
    bool reached3 = false;
    // The && chain stops at the first p(...) that returns false, so the steps after an abandoned
    // one are not even passed to p from here.
    if (p(step(1)) && p(step(2)) && p(step(3)))
        reached3 = true;

    QCOMPARE(ran.join(QLatin1Char(' ')), trace);
    QCOMPARE(p.left(), left);
    QCOMPARE(reached3, !left);
    // The handler must be asked exactly once per scripted answer, and every error it saw must
    // carry the NoCurrentRecord number that step 2 throws.
    QCOMPARE(handlerCalls, int(answers.size()));
    QCOMPARE(numbers, QList<long>(answers.size(), ErrNum::NoCurrentRecord));
    // A routine that left runs nothing more, even when it calls the next step anyway.
    bool ranAfter = false;
    QCOMPARE(p([&] { ranAfter = true; }), !left);
    QCOMPARE(ranAfter, !left);
    // With no answers the handler never ran, so there is no answer to compare lastAnswer() with.
    if (!answers.isEmpty())
        QCOMPARE(p.lastAnswer(), answers.last());
}

void TestPasos::omitirSkipsEveryFailingStep()
{
    // The routine from omitir() takes no handler. A step that throws AppError or
    // std::runtime_error still makes the call return true, and the next step runs.
    Pasos p = Pasos::omitir();
    QStringList ran;
    QVERIFY(p([&] { ran << "1"; throw AppError(ErrNum::FileNotFound, "File not found"); }));
    QVERIFY(p([&] { ran << "2"; throw std::runtime_error("disk"); }));
    QVERIFY(p([&] { ran << "3"; }));
    QCOMPARE(ran, QStringList({"1", "2", "3"}));
    QVERIFY(!p.left());
}

void TestPasos::libraryExceptionReachesHandlerAsAppError()
{
    long number = 0;
    QString description;
    Pasos p([&](const AppError& e) {
        number = e.number;
        description = e.description;
        return int(Vb::Ignore);
    });
    // std::out_of_range is not an AppError, yet the handler receives one numbered ComponentFailure
    // whose description is the exception's what() text. Ignore then makes the call return true.
    QVERIFY(p([] { throw std::out_of_range("index 7 out of range"); }));
    QCOMPARE(number, ErrNum::ComponentFailure);
    QCOMPARE(description, QStringLiteral("index 7 out of range"));
}

void TestPasos::appErrorReachesHandlerUnchanged()
{
    // Starts with number 0 and empty text, so a handler that is never called fails the comparisons
    // below.
    AppError seen(0, QString());
    Pasos p([&](const AppError& e) {
        seen = e;
        return int(Vb::Abort);
    });
    // Abort makes the call return false. The number, description and source must arrive exactly as
    // thrown.
    QVERIFY(!p([] { throw AppError(ErrNum::ErrorsInCommand, "Incorrect syntax", "Microsoft OLE DB"); }));
    QCOMPARE(seen.number, ErrNum::ErrorsInCommand);
    QCOMPARE(seen.description, QStringLiteral("Incorrect syntax"));
    QCOMPARE(seen.source, QStringLiteral("Microsoft OLE DB"));
}

QTEST_APPLESS_MAIN(TestPasos)
#include "tst_pasos.moc"
