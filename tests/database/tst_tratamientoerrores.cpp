// The common error dialogue: what it shows, the line it adds to the error log, the answer it returns.
#include "DB_Dll.h"
#include "ScriptedPrompts.h"
#include "TempFolder.h"
#include <QDateTime>
#include <QFile>
#include <QRegularExpression>
#include <QTest>

namespace {
// Reads the whole file as UTF-8. A file that is missing or cannot be opened gives an empty string,
// so the endsWith and count checks fail instead of the test stopping.
QString leer(const QString& ruta)
{
    QFile f(ruta);
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}
}  // namespace

class TestTratamientoErrores : public QObject {
    Q_OBJECT

private slots:
    void init() { DB_Dll::release(); }
    void cleanupTestCase() { DB_Dll::release(); }

    void dialogoYLinea_data();
    void dialogoYLinea();
    void fechaYHoraDeLaLinea();
    void errorCeroNoMuestraNiAnota();
    void archivoElegidoRecibeLaLinea();
    void lineasSeAgregan();
    void registroQueNoAbreNoPierdeLaRespuesta();
};

// botones of -1 stands for the default buttons. Each title is origen followed directly by rutina,
// with no separator, then " -  Aviso al operador!!! ". With both empty, as in the abort row, the
// title starts with a space.
void TestTratamientoErrores::dialogoYLinea_data()
{
    QTest::addColumn<long>("numero");
    QTest::addColumn<QString>("descripcion");
    QTest::addColumn<QString>("origen");
    QTest::addColumn<QString>("rutina");
    QTest::addColumn<int>("botones");
    QTest::addColumn<int>("respuesta");
    QTest::addColumn<QString>("titulo");
    QTest::addColumn<QString>("mensaje");
    QTest::addColumn<QString>("cola");  // the log line after its date and time

    QTest::newRow("with routine, retry")
        << 3021L << "No current record." << "ADODB.Recordset" << "AbrirRecordset" << -1 << int(Vb::Retry)
        << "ADODB.RecordsetAbrirRecordset -  Aviso al operador!!! "
        << "Ha ocurrido el Siguiente Error (3021) No current record."
        << " Rutina: AbrirRecordset - Mensaje Ha ocurrido el Siguiente Error (3021) No current record. Respondió : Reintentar";
    QTest::newRow("without routine, abort")
        << 3021L << "No current record." << "" << "" << -1 << int(Vb::Abort)
        << " Aviso al operador!!! "
        << "Ha ocurrido el Siguiente Error (3021) No current record."
        << " Rutina:  Mensaje Ha ocurrido el Siguiente Error (3021) No current record. Respondió : Abortar";
    // The minus sign is kept in the number. The blanks around the description are trimmed in both
    // the dialogue text and the log line.
    QTest::newRow("negative number, blanks around the description, ignore")
        << -2147217900L << "  Incorrect syntax near 'X'.  " << "Microsoft OLE DB Provider" << "Cfg" << -1
        << int(Vb::Ignore) << "Microsoft OLE DB ProviderCfg -  Aviso al operador!!! "
        << "Ha ocurrido el Siguiente Error (-2147217900) Incorrect syntax near 'X'."
        << " Rutina: Cfg - Mensaje Ha ocurrido el Siguiente Error (-2147217900) Incorrect syntax near 'X'. Respondió : Ignorar";
    QTest::newRow("yes") << 5L << "x" << "" << "R" << int(Vb::YesNo) << int(Vb::Yes) << "R -  Aviso al operador!!! "
                         << "Ha ocurrido el Siguiente Error (5) x"
                         << " Rutina: R - Mensaje Ha ocurrido el Siguiente Error (5) x Respondió : Sí";
    QTest::newRow("no") << 5L << "x" << "" << "R" << int(Vb::YesNoCancel) << int(Vb::No) << "R -  Aviso al operador!!! "
                        << "Ha ocurrido el Siguiente Error (5) x"
                        << " Rutina: R - Mensaje Ha ocurrido el Siguiente Error (5) x Respondió : No";
    QTest::newRow("cancel") << 5L << "x" << "" << "R" << int(Vb::OKCancel) << int(Vb::Cancel)
                            << "R -  Aviso al operador!!! " << "Ha ocurrido el Siguiente Error (5) x"
                            << " Rutina: R - Mensaje Ha ocurrido el Siguiente Error (5) x Respondió : Cancelar";
    // An OK answer leaves nothing after "Respondió : ", while Retry, Abort, Ignore, Yes, No and
    // Cancel each write their Spanish word.
    QTest::newRow("OK writes no answer") << 5L << "x" << "" << "R" << int(Vb::OKOnly | Vb::Critical) << int(Vb::OK)
                                         << "R -  Aviso al operador!!! " << "Ha ocurrido el Siguiente Error (5) x"
                                         << " Rutina: R - Mensaje Ha ocurrido el Siguiente Error (5) x Respondió : ";
    // The value after "Pwd=" up to its semicolon is expected as four asterisks, both in the
    // dialogue and in the log line.
    QTest::newRow("password in a description masked")
        << 5L << "Cannot open PROVIDER=SQLOLEDB;Server=S;UId=u;Pwd=secreto;" << "" << "" << -1 << int(Vb::Abort)
        << " Aviso al operador!!! " << "Ha ocurrido el Siguiente Error (5) Cannot open PROVIDER=SQLOLEDB;Server=S;UId=u;Pwd=****;"
        << " Rutina:  Mensaje Ha ocurrido el Siguiente Error (5) Cannot open PROVIDER=SQLOLEDB;Server=S;UId=u;Pwd=****; Respondió : Abortar";
}

void TestTratamientoErrores::dialogoYLinea()
{
    QFETCH(long, numero);
    QFETCH(QString, descripcion);
    QFETCH(QString, origen);
    QFETCH(QString, rutina);
    QFETCH(int, botones);
    QFETCH(int, respuesta);
    QFETCH(QString, titulo);
    QFETCH(QString, mensaje);
    QFETCH(QString, cola);
    // The default log, BXERR.LOG, is expected inside this folder, which is where leer looks for
    // it.
    TempFolder carpeta;
    ScriptedPrompts prompts;
    // The queued answer is what the scripted dialogue returns, and TratamientoErrores must pass it
    // back as its result.
    prompts.answers({respuesta});

    QCOMPARE(DB_Dll::instance().TratamientoErrores(AppError(numero, descripcion, origen), botones, rutina), respuesta);

    const Prompts::Shown aviso = prompts.last();
    QCOMPARE(aviso.title, titulo);
    QCOMPARE(aviso.text, mensaje);
    // A negative botones expects Abort/Retry/Ignore with the critical icon. Otherwise the low
    // three bits choose the buttons and bits 0x70 the icon, so OKOnly | Critical splits back into
    // OKOnly and Critical.
    QCOMPARE(aviso.buttons, botones < 0 ? int(Vb::AbortRetryIgnore) : botones & 7);
    QCOMPARE(aviso.icon, botones < 0 ? int(Vb::Critical) : botones & 0x70);
    const QString log = leer(carpeta.file(QStringLiteral("BXERR.LOG")));
    // The log must end with the expected text plus "\r\n" and hold only one "\r\n", so one call
    // writes exactly one line to a log that did not exist before.
    QVERIFY2(log.endsWith(cola + QStringLiteral("\r\n")), qPrintable(log));
    QCOMPARE(log.count(QStringLiteral("\r\n")), 1);
}

void TestTratamientoErrores::fechaYHoraDeLaLinea()
{
    TempFolder carpeta;
    ScriptedPrompts prompts;
    prompts.answers({Vb::Abort});
    const QDateTime antes = QDateTime::currentDateTime();
    // With only the error given, the line still starts with the date and time followed by "
    // Rutina: ".
    DB_Dll::instance().TratamientoErrores(AppError(3021, QStringLiteral("x")));
    const QDateTime despues = QDateTime::currentDateTime();

    const QString log = leer(carpeta.file(QStringLiteral("BXERR.LOG")));
    const QRegularExpressionMatch m =
        QRegularExpression(QStringLiteral(R"(^(\d\d-\d\d-\d{4} \d\d:\d\d:\d\d) Rutina: )")).match(log);
    QVERIFY2(m.hasMatch(), qPrintable(log));
    const QDateTime momento = QDateTime::fromString(m.captured(1), QStringLiteral("MM-dd-yyyy HH:mm:ss"));
    QVERIFY(momento.isValid());
    // The log has whole seconds only, so antes loses its milliseconds first. A start at
    // 10:00:00.700 becomes 10:00:00.000, and a line stamped 10:00:00 still passes.
    QVERIFY(momento >= antes.addMSecs(-antes.time().msec()) && momento <= despues);
}

// Error number 0 returns 0 without consuming an answer, and no log file is created.
void TestTratamientoErrores::errorCeroNoMuestraNiAnota()
{
    TempFolder carpeta;
    ScriptedPrompts prompts;
    QCOMPARE(DB_Dll::instance().TratamientoErrores(AppError(0, QStringLiteral("nada")), -1, QStringLiteral("R")), 0);
    QCOMPARE(prompts.count(), 0);
    QVERIFY(!QFile::exists(carpeta.file(QStringLiteral("BXERR.LOG"))));
}

void TestTratamientoErrores::archivoElegidoRecibeLaLinea()
{
    TempFolder carpeta;
    ScriptedPrompts prompts;
    prompts.answers({Vb::Ignore});
    DB_Dll& db = DB_Dll::instance();
    const QString propio = carpeta.makeFolder(QStringLiteral("logs")) + QStringLiteral("errores.txt");
    // Redirects the line away from BXERR.LOG. ArchivoErrores must give back the same path that was
    // set.
    db.setArchivoErrores(QVariant(propio));
    QCOMPARE(db.ArchivoErrores(), propio);
    db.TratamientoErrores(AppError(3021, QStringLiteral("x")));
    QVERIFY(leer(propio).endsWith(QStringLiteral(" Respondió : Ignorar\r\n")));
    QVERIFY(!QFile::exists(carpeta.file(QStringLiteral("BXERR.LOG"))));
}

void TestTratamientoErrores::lineasSeAgregan()
{
    TempFolder carpeta;
    ScriptedPrompts prompts;
    // The two answers are consumed in call order: Retry for the first error, Abort for the second.
    prompts.answers({Vb::Retry, Vb::Abort});
    QFile previo(carpeta.file(QStringLiteral("BXERR.LOG")));
    QVERIFY(previo.open(QIODevice::WriteOnly));
    previo.write("linea anterior\r\n");
    previo.close();
    DB_Dll::instance().TratamientoErrores(AppError(1, QStringLiteral("uno")));
    DB_Dll::instance().TratamientoErrores(AppError(2, QStringLiteral("dos")));
    // Splitting on "\r\n" gives four items: the line already there, the two new lines in call
    // order, and an empty item after the final line break.
    const QStringList lineas = leer(carpeta.file(QStringLiteral("BXERR.LOG"))).split(QStringLiteral("\r\n"));
    QCOMPARE(lineas.size(), 4);
    QCOMPARE(lineas.at(0), QStringLiteral("linea anterior"));
    QVERIFY(lineas.at(1).endsWith(QStringLiteral("(1) uno Respondió : Reintentar")));
    QVERIFY(lineas.at(2).endsWith(QStringLiteral("(2) dos Respondió : Abortar")));
    QCOMPARE(lineas.at(3), QString());
}

void TestTratamientoErrores::registroQueNoAbreNoPierdeLaRespuesta()
{
    TempFolder carpeta;
    ScriptedPrompts prompts;
    prompts.answers({Vb::Retry});
    DB_Dll& db = DB_Dll::instance();
    // The folders in this path are never created, so the log file cannot be opened. The call must
    // still show one dialogue and return its answer.
    db.setArchivoErrores(carpeta.file(QStringLiteral("no/existe/errores.log")));
    QCOMPARE(db.TratamientoErrores(AppError(3021, QStringLiteral("x"))), int(Vb::Retry));
    QCOMPARE(prompts.count(), 1);
}

QTEST_GUILESS_MAIN(TestTratamientoErrores)
#include "tst_tratamientoerrores.moc"
