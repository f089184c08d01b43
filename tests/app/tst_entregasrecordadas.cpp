// A delivery date already recorded is never written over: GRABAR in the window and
// "ruvanto entregar" date only vouchers still pending when their statement runs, so a
// voucher dated after the list was read keeps the handheld's date and time and is counted
// as already delivered; after an import the pending list no longer shows what it dated.
#include "DefClientePalm.h"
#include "ScriptedPrompts.h"
#include "UtilBrix.h"
#include "VentanaDePrueba.h"
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QPushButton>
#include <QtTest>

namespace {
const QString kDelHandheld = QStringLiteral("2004-03-09 08:15:00");

QString hoyGuardado()
{
    return QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd"));
}

QString fechaEntrega(BaseComprobantes& b, int id)
{
    return b.filas(QStringLiteral("SELECT FechaEntrega FROM V_MV_CPTE WHERE Id = %1").arg(id)).value(0);
}

// Ticks the pending list's rows of these voucher numbers.
void tildar(FrmQUVA& w, const QStringList& numeros)
{
    for (int i = 0; i < VentanaDePrueba::cuenta(w.ListView1); ++i) {
        if (numeros.contains(VentanaDePrueba::celda(w.ListView1, i, 1).data().toString()))
            VentanaDePrueba::tildar(w.ListView1, i, true);
    }
}

QStringList tildados(const FrmQUVA& w)
{
    QStringList numeros;
    for (int i = 0; i < VentanaDePrueba::cuenta(w.ListView1); ++i) {
        if (VentanaDePrueba::celda(w.ListView1, i, 0).data(Qt::CheckStateRole).value<Qt::CheckState>() == Qt::Checked)
            numeros << VentanaDePrueba::celda(w.ListView1, i, 1).data().toString();
    }
    return numeros;
}

QByteArray entregado(const QString& tc, const QString& numero, const QString& fecha, const QString& hora)
{
    Def_ClientePalm r;
    r.Cuenta = QStringLiteral("C001");
    r.Nombre = QStringLiteral("Cliente");
    r.Fecha = QStringLiteral("01/03/2004");
    r.Tc = tc;
    r.IdComprobante = numero;
    r.Bultos = QStringLiteral("1");
    r.Estado = QStringLiteral("E");
    r.FechaEntrega = fecha;
    r.HoraEntrega = hora;
    return r.bytes();
}
}  // namespace

class TstEntregasRecordadas : public QObject {
    Q_OBJECT
private slots:
    void grabarNoPisaLoFechadoDespues_data();
    void grabarNoPisaLoFechadoDespues();
    void importarQuitaLosFechadosDePendientes();
    void entregarNoPisaLoFechadoDespues();
};

void TstEntregasRecordadas::grabarNoPisaLoFechadoDespues_data()
{
    QTest::addColumn<QStringList>("tildados");
    QTest::addColumn<QList<int>>("fechadosAntes");  // dated directly once the list is shown
    QTest::addColumn<QString>("aviso");
    QTest::newRow("one of two dated meanwhile")
        << QStringList{"0001-00000001", "0001-00000002"} << QList<int>{2}
        << "1 comprobante registrado como entregado\n"
           "1 comprobante tildado ya estaba entregado: se dejó como estaba";
    QTest::newRow("both dated meanwhile")
        << QStringList{"0001-00000001", "0001-00000002"} << QList<int>{1, 2}
        << "0 comprobantes registrados como entregados\n"
           "2 comprobantes tildados ya estaban entregados: se dejaron como estaban";
    QTest::newRow("an unticked one dated meanwhile: not counted")
        << QStringList{"0001-00000001"} << QList<int>{2} << "1 comprobante registrado como entregado";
}

void TstEntregasRecordadas::grabarNoPisaLoFechadoDespues()
{
    QFETCH(QStringList, tildados);
    QFETCH(QList<int>, fechadosAntes);
    QFETCH(QString, aviso);
    ScriptedPrompts prompts;
    VentanaDePrueba t;
    t.base().sembrar();
    QVERIFY(t.abrir());
    t.campo(0)->setText(QStringLiteral("01/03/2004"));
    t.w().CmdCargar->click();
    ::tildar(t.w(), tildados);
    // An import elsewhere (another station, the watching service) dates them now.
    for (int id : fechadosAntes)
        t.base().ejecutar(QStringLiteral("UPDATE V_MV_CPTE SET FechaEntrega = ? WHERE Id = ?"), {kDelHandheld, id});

    prompts.answers({Vb::OK});
    t.w().UtilBrix1->accion(QStringLiteral("GRABAR"))->trigger();
    QCOMPARE(prompts.count(), 1);
    QCOMPARE(prompts.lastText(), aviso);
    for (int id : {1, 2}) {
        const bool tildado = tildados.contains(QStringLiteral("0001-0000000%1").arg(id));
        const QString esperada = fechadosAntes.contains(id) ? kDelHandheld
                                 : tildado                  ? hoyGuardado()
                                                            : QStringLiteral("<null>");
        QCOMPARE(fechaEntrega(t.base(), id), esperada);
    }
}

void TstEntregasRecordadas::importarQuitaLosFechadosDePendientes()
{
    ScriptedPrompts prompts;
    VentanaDePrueba t;
    t.base().sembrar();
    const QString carpeta = t.carpeta().makeFolder(QStringLiteral("vdor1"));
    t.base().clave(QStringLiteral("QUVA_Vdor_1"), carpeta);
    QVERIFY(t.abrir());
    t.campo(0)->setText(QStringLiteral("01/03/2004"));
    t.w().CmdCargar->click();
    QCOMPARE(VentanaDePrueba::cuenta(t.w().ListView1), 3);
    ::tildar(t.w(), {"0001-00000001", "0001-00000002"});

    // The handheld delivered voucher 1 at a time of its own.
    QFile resultados(QDir(carpeta).filePath(QStringLiteral("ClientesHH.txt")));
    QVERIFY(resultados.open(QIODevice::WriteOnly));
    resultados.write(entregado(QStringLiteral("FA"), QStringLiteral("0001-00000001"), QStringLiteral("16/03/2024"),
                               QStringLiteral("09:15")));
    resultados.close();
    prompts.answers({Vb::OK});
    t.w().CmdLeer->click();
    QCOMPARE(prompts.lastText().section(QLatin1Char('\n'), 0, 0), QStringLiteral("Proceso Finalizado"));
    QCOMPARE(fechaEntrega(t.base(), 1), QStringLiteral("2024-03-16 09:15:00"));

    // The pending list and its totals are those of the same query without voucher 1;
    // the tick on voucher 2 stays; the delivered list shows what the import dated.
    QCOMPARE(VentanaDePrueba::columna(t.w().ListView1, 1), (QStringList{"0001-00000003", "0001-00000002"}));
    QCOMPARE(tildados(t.w()), QStringList{"0001-00000002"});
    QCOMPARE(t.w().LblCpte->text(), QStringLiteral("2"));
    QCOMPARE(VentanaDePrueba::columna(t.w().ListView2, 1), QStringList{"0001-00000001"});

    // GRABAR records the one still pending and leaves the handheld's date alone.
    prompts.answers({Vb::OK});
    t.w().UtilBrix1->accion(QStringLiteral("GRABAR"))->trigger();
    QCOMPARE(prompts.lastText(), QStringLiteral("1 comprobante registrado como entregado"));
    QCOMPARE(fechaEntrega(t.base(), 1), QStringLiteral("2024-03-16 09:15:00"));
    QCOMPARE(fechaEntrega(t.base(), 2), hoyGuardado());
}

void TstEntregasRecordadas::entregarNoPisaLoFechadoDespues()
{
    const QString programa = qEnvironmentVariable("RUVANTO_BIN") + QStringLiteral("/ruvanto");
    QVERIFY2(QFile::exists(programa), qPrintable(programa + " is missing: build the ruvanto target"));
    TempFolder carpeta;
    BaseComprobantes base(carpeta.file(QStringLiteral("ruvanto.db")));
    base.sembrar();
    // Voucher 2 is dated by "an import" once the list has been read: when voucher 1, the
    // first one named, is recorded.
    base.ejecutar(QStringLiteral("CREATE TRIGGER importacion AFTER UPDATE OF FechaEntrega ON V_MV_CPTE "
                                 "WHEN NEW.Id = 1 BEGIN "
                                 "UPDATE V_MV_CPTE SET FechaEntrega = '%1' WHERE Id = 2; END")
                      .arg(kDelHandheld));
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("RUVANTO_HOME"), carpeta.path());
    p.setProcessEnvironment(env);
    p.start(programa, {"entregar", "FA", "0001-00000001", "RE", "0001-00000002", "@Server=sqlite;",
                       "@DbName=" + base.path() + ";", "@Usuario=admin;", "@Password=;"});
    QVERIFY(p.waitForFinished(120000));
    const QString salida = QString::fromUtf8(p.readAllStandardOutput());
    const QString errores = QString::fromUtf8(p.readAllStandardError());
    QCOMPARE(p.exitCode(), 1);
    QCOMPARE(salida, QStringLiteral("entregar: 1 comprobantes con fecha de entrega, 1 ya estaban entregados\n"));
    QVERIFY2(errores.contains(QStringLiteral("RE 0001-00000002 ya estaba entregado (09/03/2004 08:15:00): se dejó "
                                             "como estaba")),
             qPrintable(errores));
    QCOMPARE(fechaEntrega(base, 1), hoyGuardado());
    QCOMPARE(fechaEntrega(base, 2), kDelHandheld);
}

QTEST_MAIN(TstEntregasRecordadas)
#include "tst_entregasrecordadas.moc"
