// What the window says after a run and remembers across starts: the generation's and the
// import's closing message with a line per seller, the status line of the last runs read
// again by a new window, one message per unusable exchange folder while the generation
// goes on with the others; and the small frictions of the keyboard and the window state.
#include "DefClientePalm.h"
#include "FrmQUVA.h"
#include "IntercambioPrueba.h"
#include "ModGlobal.h"
#include "MontajeTmpfs.h"
#include "Prompts.h"
#include "ScriptedPrompts.h"
#include "UtilBrix.h"
#include <QAction>
#include <QApplication>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QStatusBar>
#include <QTableWidget>
#include <QTreeView>
#include <QtTest>
#include <memory>

namespace {
// The moment every status line in this file shows, as 13/12/2026 08:12.
QDateTime momentoFijo() { return QDateTime(QDate(2026, 12, 13), QTime(8, 12)); }

// Shows, raises and activates the window, and returns whether it became active. Tests that send
// focus or key events need an active window, so the result must be checked.
[[nodiscard]] bool activar(QWidget& w)
{
    w.show();
    w.raise();
    w.activateWindow();
    QApplication::setActiveWindow(&w);
    return QTest::qWaitForWindowActive(&w);
}
}  // namespace

// Tests of the window's closing messages, its status lines, and what it keeps across a new window.
class TstResumenes : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void generacionResumidaYRecordada();
    void carpetasMalasUnMensajeCadaUna();
    void importacionResumidaYRecordada();
    void loteDiceLoMismoYLoRecuerda();
    void grabarSinMarcadosNoVaciaLasListas();
    void consultaTrasTabDesdeZona();
    void ctrlASeleccionaEnElEditorDeLaGrilla();
    void ventanaRecuerdaTamanoYOrden();

private:
    QString carpeta(const QString& nombre) const { return m_base->tmp().path() + nombre + QLatin1Char('/'); }
    // A new window on the same program folder, as the next start opens it.
    void reabrir()
    {
        // The old window is destroyed before the new one is built, so only one window exists at a
        // time.
        m_ventana.reset();
        m_ventana = std::make_unique<FrmQUVA>();
        QVERIFY(m_ventana->Form_Load(m_base->parametros()));
    }

    std::unique_ptr<IntercambioPrueba> m_base;
    std::unique_ptr<ScriptedPrompts> m_prompts;
    std::unique_ptr<FrmQUVA> m_ventana;
};

void TstResumenes::init()
{
    // The fixed clock is set before the database and window exist, so every recorded run carries
    // it.
    ModGlobal::ahora = &momentoFijo;
    m_base = std::make_unique<IntercambioPrueba>();
    IntercambioPrueba& b = *m_base;
    b.vendedor(QStringLiteral("   1"), QStringLiteral("Ana"), b.tmp().makeFolder(QStringLiteral("vdor1")));
    b.vendedor(QStringLiteral("   2"), QStringLiteral("Beto"), b.tmp().makeFolder(QStringLiteral("vdor2")));
    b.comprobante({1, "FA", "0001-00000001", "2004-03-01", "C001", "Uno", "d", "l", "   1"});
    b.comprobante({2, "RE", "0001-00000002", "2004-03-02", "C002", "Dos", "d", "l", "   1"});
    b.comprobante({3, "FA", "0002-00000001", "2004-03-03", "C003", "Tres", "d", "l", "   2"});
    // Voucher 1 gets two lines, which the summary reports as "2 líneas" for seller 1.
    b.linea("FA", "0001-00000001", "A1", "Yerba", 2);
    b.linea("FA", "0001-00000001", "A2", "Mate", 1);
    // With the indexes the statements need, a generation has no notice beside its summary.
    b.ejecutar(QStringLiteral("CREATE INDEX a ON MA_CUENTASADIC (LTRIM(RTRIM(Codigo)))"));
    b.ejecutar(QStringLiteral("CREATE INDEX b ON V_mv_CpteInsumos (Tc, IdComprobante)"));
    m_prompts = std::make_unique<ScriptedPrompts>();
    reabrir();
}

void TstResumenes::cleanup()
{
    m_ventana.reset();
    m_prompts.reset();
    m_base.reset();
    // The real clock is put back for whatever runs next.
    ModGlobal::ahora = &QDateTime::currentDateTime;
}

void TstResumenes::generacionResumidaYRecordada()
{
    // A first start has no run to tell of.
    QCOMPARE(m_ventana->LblUltimaGeneracion->text(), QStringLiteral("Sin generaciones registradas"));
    m_ventana->txtfields[0]->setText(QStringLiteral("01/01/2004"));
    m_prompts->answers({Vb::OK});
    // On the first generation the folders hold nothing yet, so the summary has nothing to move to
    // TESTIGO.
    m_ventana->CmdGenerar->click();
    QCOMPARE(m_prompts->count(), 1);
    QVERIFY2(!m_prompts->lastText().contains(QStringLiteral("TESTIGO")), qPrintable(m_prompts->lastText()));
    // Again: the pairs just written go to TESTIGO, and the summary says where.
    m_prompts->answers({Vb::OK});
    m_ventana->CmdGenerar->click();

    QCOMPARE(m_prompts->count(), 2);
    QCOMPARE(m_prompts->lastTitle(), QStringLiteral("Aviso al Operador"));
    QCOMPARE(m_prompts->last().icon, int(Vb::Information));
    const QStringList lineas = m_prompts->lastText().split(QLatin1Char('\n'));
    QVERIFY2(lineas.value(0).startsWith(QStringLiteral("Generación finalizada: 3 comprobantes escritos en 2 carpetas.")),
             qPrintable(lineas.value(0)));
    QCOMPARE(lineas.size(), 4);
    QVERIFY2(lineas[2].startsWith(QStringLiteral("vendedor 1: 2 comprobantes y 2 líneas en ")
                                  + QDir::toNativeSeparators(carpeta(QStringLiteral("vdor1")))
                                  + QStringLiteral("; los anteriores guardados en ")),
             qPrintable(lineas[2]));
    QVERIFY2(lineas[2].contains(QStringLiteral("TESTIGO")), qPrintable(lineas[2]));
    QVERIFY2(lineas[3].startsWith(QStringLiteral("vendedor 2: 1 comprobantes y 0 líneas en ")
                                  + QDir::toNativeSeparators(carpeta(QStringLiteral("vdor2")))
                                  + QStringLiteral("; los anteriores guardados en ")),
             qPrintable(lineas[3]));

    // The status line gives the run's day and time, the vouchers written and the sellers written.
    const QString estado = QStringLiteral("Última generación: 13/12/2026 08:12, 3 comprobantes, 2 vendedores");
    QCOMPARE(m_ventana->LblUltimaGeneracion->text(), estado);
    QVERIFY(m_ventana->statusBar()->isAncestorOf(m_ventana->LblUltimaGeneracion));
    // The next start tells the same.
    reabrir();
    QCOMPARE(m_ventana->LblUltimaGeneracion->text(), estado);
    QCOMPARE(m_ventana->LblUltimaImportacion->text(), QStringLiteral("Sin importaciones registradas"));
}

void TstResumenes::carpetasMalasUnMensajeCadaUna()
{
    // A 1 MiB tmpfs mounted read-only. Where it cannot be mounted, the slot is skipped with the
    // mount error as its reason.
    MontajeTmpfs soloLectura(1 << 20, MontajeTmpfs::SoloLectura);
    if (!soloLectura.montado())
        QSKIP(qPrintable(soloLectura.error()));
    IntercambioPrueba& b = *m_base;
    // A folder path that does not exist, for seller 3.
    const QString falta = b.tmp().path() + QStringLiteral("no/existe/");
    b.vendedor(QStringLiteral("   3"), QStringLiteral("Caro"), falta);
    b.vendedor(QStringLiteral("   4"), QStringLiteral("Dani"), soloLectura.path());
    b.comprobante({4, "FA", "0003-00000001", "2004-03-04", "C004", "Cuatro", "d", "l", "   3"});
    b.comprobante({5, "FA", "0003-00000002", "2004-03-04", "C004", "Cuatro", "d", "l", "   3"});
    b.comprobante({6, "FA", "0004-00000001", "2004-03-05", "C005", "Cinco", "d", "l", "   4"});
    b.comprobante({7, "FA", "0004-00000002", "2004-03-05", "C005", "Cinco", "d", "l", "   4"});
    reabrir();
    m_ventana->txtfields[0]->setText(QStringLiteral("01/01/2004"));
    // Three OKs: one for each of the two bad folders, then one for the summary.
    m_prompts->answers({Vb::OK, Vb::OK, Vb::OK});
    m_ventana->CmdGenerar->click();

    // One message per bad folder, naming its seller and folder, then the summary.
    const QList<Prompts::Shown> vistos = m_prompts->shown();
    QCOMPARE(vistos.size(), 3);
    const QList<std::pair<QString, QString>> malas{{QStringLiteral("3"), falta}, {QStringLiteral("4"), soloLectura.path()}};
    for (int i = 0; i < 2; ++i) {
        const QString& texto = vistos[i].text;
        QVERIFY2(texto.contains(QStringLiteral("vendedor ") + malas[i].first, Qt::CaseInsensitive), qPrintable(texto));
        // chopped(1) drops the path's final character, the trailing slash in falta, so the message
        // need not end with a separator.
        QVERIFY2(texto.contains(QDir::toNativeSeparators(malas[i].second).chopped(1)), qPrintable(texto));
    }
    // The others were written all the same.
    QCOMPARE(IntercambioPrueba::leer(carpeta(QStringLiteral("vdor1")) + QStringLiteral("CLIENTES.TXT")).size(), 342);
    QCOMPARE(IntercambioPrueba::leer(carpeta(QStringLiteral("vdor2")) + QStringLiteral("CLIENTES.TXT")).size(), 171);
    const QString resumen = vistos[2].text;
    QCOMPARE(vistos[2].title, QStringLiteral("Aviso al Operador"));
    // The summary carries the exclamation icon when some seller was not generated. A clean run
    // carries the information icon.
    QCOMPARE(vistos[2].icon, int(Vb::Exclamation));
    QVERIFY2(resumen.contains(QStringLiteral("vendedor 3: no se generó: ")), qPrintable(resumen));
    QVERIFY2(resumen.contains(QStringLiteral("vendedor 4: no se generó: ")), qPrintable(resumen));
    QVERIFY2(resumen.contains(QStringLiteral("vendedor 2: 1 comprobantes y 0 líneas")), qPrintable(resumen));
    // The counts cover only what was written (3 vouchers, 2 sellers). The failed sellers are added
    // in parentheses.
    QCOMPARE(m_ventana->LblUltimaGeneracion->text(),
             QStringLiteral("Última generación: 13/12/2026 08:12, 3 comprobantes, 2 vendedores (2 sin generar)"));
}

void TstResumenes::importacionResumidaYRecordada()
{
    // One Def_ClientePalm is reused. The second record changes only the state, to "P", and the
    // number, so the file holds a delivery for voucher 2 and a non-delivery for voucher 1.
    Def_ClientePalm r;
    r.Tc = QStringLiteral("RE");
    r.IdComprobante = QStringLiteral("0001-00000002");
    r.Estado = QStringLiteral("E");
    r.FechaEntrega = QStringLiteral("16/03/2024");
    r.HoraEntrega = QStringLiteral("09:15");
    QByteArray dos = r.bytes();
    r.Estado = QStringLiteral("P");
    r.IdComprobante = QStringLiteral("0001-00000001");
    dos += r.bytes();
    IntercambioPrueba::escribir(carpeta(QStringLiteral("vdor1")) + QStringLiteral("ClientesHH.txt"), dos);
    // Seller 2's file is cut short: it is still being written and stays.
    IntercambioPrueba::escribir(carpeta(QStringLiteral("vdor2")) + QStringLiteral("ClientesHH.txt"), dos.left(40));
    // Two OKs: the notice about seller 2's incomplete file, then the summary.
    m_prompts->answers({Vb::OK, Vb::OK});
    m_ventana->CmdLeer->click();

    QCOMPARE(m_prompts->count(), 2);  // the file being written, then the summary
    QCOMPARE(m_prompts->lastTitle(), QStringLiteral("Aviso al Operador"));
    // The exclamation icon, because a file stayed behind.
    QCOMPARE(m_prompts->last().icon, int(Vb::Exclamation));
    const QStringList lineas = m_prompts->lastText().split(QLatin1Char('\n'));
    QCOMPARE(lineas.value(0), QStringLiteral("Proceso Finalizado"));
    QVERIFY2(lineas.value(2).startsWith(QStringLiteral("2 registros leídos, 1 comprobantes con fecha de entrega, 0 claves "
                                                       "guardadas, 1 archivos guardados en TESTIGO, 1 archivos quedan")),
             qPrintable(lineas.value(2)));
    QCOMPARE(lineas.size(), 5);
    QVERIFY2(lineas[3].startsWith(QStringLiteral("vendedor 1: 2 registros leídos, 1 comprobantes fechados, 0 claves "
                                                 "guardadas; archivo guardado en ")),
             qPrintable(lineas[3]));
    QCOMPARE(m_base->testigos().size(), 1);
    // Seller 1's line ends with the last path segment of its single TESTIGO copy.
    QVERIFY2(lineas[3].endsWith(QDir::toNativeSeparators(m_base->testigos().constFirst().section(QLatin1Char('/'), -1))),
             qPrintable(lineas[3]));
    QVERIFY2(lineas[4].startsWith(QStringLiteral("vendedor 2: 0 registros leídos, 0 comprobantes fechados, 0 claves "
                                                 "guardadas; ")
                                  + QDir::toNativeSeparators(carpeta(QStringLiteral("vdor2")))),
             qPrintable(lineas[4]));
    QVERIFY2(lineas[4].contains(QStringLiteral("queda en su carpeta: ")), qPrintable(lineas[4]));

    // The status line names only seller 1 and adds the file that stayed.
    const QString estado =
        QStringLiteral("Última importación: 13/12/2026 08:12, 1 comprobantes fechados, 1 vendedor (1 archivo queda en su carpeta)");
    QCOMPARE(m_ventana->LblUltimaImportacion->text(), estado);
    reabrir();
    QCOMPARE(m_ventana->LblUltimaImportacion->text(), estado);
}

void TstResumenes::loteDiceLoMismoYLoRecuerda()
{
    // The batch program is found through RUVANTO_BIN. The check fails, rather than skips, when it
    // has not been built.
    const QString programa = qEnvironmentVariable("RUVANTO_BIN") + QStringLiteral("/ruvanto");
    QVERIFY2(QFile::exists(programa), qPrintable(programa + " is missing: build the ruvanto target"));
    Def_ClientePalm r;
    r.Tc = QStringLiteral("RE");
    r.IdComprobante = QStringLiteral("0001-00000002");
    r.Estado = QStringLiteral("E");
    r.FechaEntrega = QStringLiteral("16/03/2024");
    r.HoraEntrega = QStringLiteral("09:15");
    IntercambioPrueba::escribir(carpeta(QStringLiteral("vdor1")) + QStringLiteral("ClientesHH.txt"), r.bytes());
    // The window's startup parameters, split on spaces, follow the subcommand on the program's
    // command line.
    const QStringList parametros = m_base->parametros().split(QLatin1Char(' '));
    auto correr = [&](const QStringList& args) {
        QProcess p;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        // RUVANTO_HOME points the program at the same temporary base the window uses.
        env.insert(QStringLiteral("RUVANTO_HOME"), m_base->tmp().path());
        p.setProcessEnvironment(env);
        p.start(programa, args + parametros);
        // After two minutes the helper gives an empty string, which then fails the line count.
        if (!p.waitForFinished(120000))
            return QString();
        return QString::fromUtf8(p.readAllStandardOutput());
    };
    const QString importar = correr({QStringLiteral("importar")});
    // Empty parts are skipped, so the output's trailing newline does not add a line.
    const QStringList lineas = importar.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    QCOMPARE(lineas.size(), 2);
    QCOMPARE(lineas[0], QStringLiteral("importar: 1 registros leídos, 1 comprobantes con fecha de entrega, 0 claves "
                                       "guardadas, 1 archivos guardados en TESTIGO"));
    QVERIFY2(lineas[1].startsWith(QStringLiteral("importar: vendedor 1: 1 registros leídos, 1 comprobantes fechados, 0 "
                                                 "claves guardadas; archivo guardado en ")
                                  + QDir::toNativeSeparators(m_base->tmp().path() + QStringLiteral("TESTIGO"))),
             qPrintable(lineas[1]));
    // A generation run through the same program after the import. Its count of two vouchers is
    // checked by prefix only.
    const QString generar = correr({QStringLiteral("generar"), QStringLiteral("--fecha-desde"), QStringLiteral("01/01/2004")});
    QVERIFY2(generar.startsWith(QStringLiteral("generar: 2 comprobantes escritos en 2 carpetas: ")), qPrintable(generar));

    // The window started next tells both runs.
    reabrir();
    // The new window reads the runs that the batch program recorded.
    QVERIFY2(m_ventana->LblUltimaGeneracion->text().startsWith(QStringLiteral("Última generación: ")),
             qPrintable(m_ventana->LblUltimaGeneracion->text()));
    QVERIFY2(m_ventana->LblUltimaGeneracion->text().endsWith(QStringLiteral(", 2 comprobantes, 2 vendedores")),
             qPrintable(m_ventana->LblUltimaGeneracion->text()));
    QVERIFY2(m_ventana->LblUltimaImportacion->text().endsWith(QStringLiteral(", 1 comprobantes fechados, 1 vendedor")),
             qPrintable(m_ventana->LblUltimaImportacion->text()));
}

void TstResumenes::grabarSinMarcadosNoVaciaLasListas()
{
    m_ventana->txtfields[0]->setText(QStringLiteral("01/01/2004"));
    // CmdCargar fills the pending list with all three vouchers.
    m_ventana->CmdCargar->click();
    QCOMPARE(m_ventana->ListView1->model()->rowCount(), 3);
    m_prompts->answers({Vb::OK});
    // GRABAR with nothing marked raises one notice, and leaves the list, the filter and the
    // database as they were.
    m_ventana->UtilBrix1_Comando(QStringLiteral("GRABAR"));
    QCOMPARE(m_prompts->count(), 1);
    QVERIFY2(m_prompts->lastText().startsWith(QStringLiteral("No hay comprobantes marcados")),
             qPrintable(m_prompts->lastText()));
    QCOMPARE(m_ventana->ListView1->model()->rowCount(), 3);
    QCOMPARE(m_ventana->txtfields[0]->text(), QStringLiteral("01/01/2004"));
    // No voucher gained a delivery date.
    QVERIFY(m_base->valor(QStringLiteral("SELECT count(*) FROM V_MV_CPTE WHERE FechaEntrega IS NOT NULL")) == "0");
}

void TstResumenes::consultaTrasTabDesdeZona()
{
    QVERIFY(activar(*m_ventana));
    QStringList pedidas;
    // The lookup is stubbed: it records the requested tag and returns an empty choice, so no
    // dialog opens.
    m_ventana->complementos.consultarTabla = [&](FrmQUVA&, const QString& tag) {
        pedidas << tag;
        return QString();
    };
    // Zona Hasta (field 7) is followed by Cliente Desde (field 4) in the tab order.
    m_ventana->txtfields[7]->setFocus();
    QVERIFY(m_ventana->txtfields[7]->hasFocus());
    QTest::keyClick(m_ventana->txtfields[7], Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), m_ventana->txtfields[4]);
    // F3 on the field that Tab reached asks for exactly one lookup, whose tag is recorded.
    QTest::keyClick(m_ventana->txtfields[4], Qt::Key_F3);
    QCOMPARE(pedidas, QStringList{"v_ta_vendedores"});
}

void TstResumenes::ctrlASeleccionaEnElEditorDeLaGrilla()
{
    QVERIFY(activar(*m_ventana));
    // Tab 2 holds the grid.
    m_ventana->SSTab1->setCurrentIndex(2);
    QTableWidget* grilla = m_ventana->MSFlexGrid1;
    grilla->setFocus();
    grilla->setCurrentCell(0, 1);
    // Typing a character on cell (0, 1) opens the TxtEdit editor over it.
    QTest::keyClick(grilla, 'x');
    QLineEdit* editor = m_ventana->TxtEdit;
    QVERIFY(editor->isVisible());
    // After "x" and "yz" the editor has text, so the check that Ctrl+A selects everything is not
    // vacuous.
    QTest::keyClicks(editor, QStringLiteral("yz"));
    // Ctrl+A as X11 delivers it: the control character 1 as its text.
    QTest::sendKeyEvent(QTest::Press, editor, Qt::Key_A, QString(QChar(1)), Qt::ControlModifier);
    QTest::sendKeyEvent(QTest::Release, editor, Qt::Key_A, QString(QChar(1)), Qt::ControlModifier);
    QCOMPARE(editor->selectedText(), editor->text());
    QVERIFY(!editor->text().isEmpty());
    // What is typed next replaces the selection.
    QTest::keyClick(editor, 'q');
    QCOMPARE(editor->text(), QStringLiteral("q"));
    QTest::keyClick(editor, Qt::Key_Escape);
}

void TstResumenes::ventanaRecuerdaTamanoYOrden()
{
    QVERIFY(activar(*m_ventana));
    // QTRY_COMPARE waits until the window system has applied the size.
    m_ventana->resize(700, 520);
    m_ventana->move(20, 10);
    QTRY_COMPARE(m_ventana->size(), QSize(700, 520));
    m_ventana->txtfields[0]->setText(QStringLiteral("01/01/2004"));
    m_ventana->txtfields[2]->setText(QStringLiteral("1"));
    // Column 3 of the pending list, clicked twice: descending; column 1 of the delivered one.
    m_ventana->ListView1->header()->sectionClicked(3);
    m_ventana->ListView1->header()->sectionClicked(3);
    m_ventana->ListView2->header()->sectionClicked(1);
    // The window is closed before reabrir builds the next one.
    m_ventana->close();

    reabrir();
    QVERIFY(activar(*m_ventana));
    QCOMPARE(m_ventana->size(), QSize(700, 520));
    // The new window restores the size and, for each list, the sort column and order checked here.
    QCOMPARE(m_ventana->ListView1->header()->sortIndicatorSection(), 3);
    QCOMPARE(m_ventana->ListView1->header()->sortIndicatorOrder(), Qt::AscendingOrder);
    QCOMPARE(m_ventana->ListView2->header()->sortIndicatorSection(), 1);
    QCOMPARE(m_ventana->ListView2->header()->sortIndicatorOrder(), Qt::DescendingOrder);
    // The filters start from their defaults.
    QCOMPARE(m_ventana->txtfields[0]->text(), QString());
    QCOMPARE(m_ventana->txtfields[2]->text(), QString());
}

QTEST_MAIN(TstResumenes)
#include "tst_resumenes.moc"
