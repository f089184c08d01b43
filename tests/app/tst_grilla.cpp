// The sellers' exchange folders edited in the grid of the "Configuración" tab: the
// in-place editor, what is stored when an edit ends and nothing while typing or after
// Escape, the question and the mark for a folder that cannot serve, Enter, Tab, the
// arrows, double clicks and the browse button, on a real window loaded on a test database.
#include "DialogoArchivo.h"
#include "FrmQUVA.h"
#include "GrillaCarpetas.h"
#include "IntercambioPrueba.h"
#include "MontajeTmpfs.h"
#include "ScriptedPrompts.h"
#include <QFileDialog>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QtTest>
#include <memory>
#include <optional>

class TstGrilla : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void teclasNoGuardanElFinDeLaEdicionSi();
    void escapeNoGuardaNada_data();
    void escapeNoGuardaNada();
    void carpetaQueNoSirve_data();
    void carpetaQueNoSirve();
    void marcaHastaQueSeArregla();
    void tabSaleDeLaGrilla();
    void dobleClic_data();
    void dobleClic();
    void flechas_data();
    void flechas();
    void vendedorSinCarpeta();
    void botonBuscarSoloEnLaColumnaDeCarpetas();
    void buscar_data();
    void buscar();
    void buscarAbreEnLaCarpetaDelVendedor_data();
    void buscarAbreEnLaCarpetaDelVendedor();

private:
    QTableWidget* grilla() const { return m_ventana->MSFlexGrid1; }
    QLineEdit* editor() const { return m_ventana->TxtEdit; }
    QString celda(int fila, int columna) const { return grilla()->item(fila, columna)->text(); }
    bool marcada(int fila) const { return !grilla()->item(fila, 1)->icon().isNull(); }
    QString guardada(const QString& vendedor) const
    {
        return m_base->valor(
            QStringLiteral("SELECT Valor FROM TA_CONFIGURACION WHERE Clave = 'QUVA_Vdor_%1'").arg(vendedor));
    }
    void dobleClicEn(int fila, int columna)
    {
        const QRect r = grilla()->visualRect(grilla()->model()->index(fila, columna));
        QTest::mouseClick(grilla()->viewport(), Qt::LeftButton, {}, r.center());
        QTest::mouseDClick(grilla()->viewport(), Qt::LeftButton, {}, r.center());
    }
    // Opens the editor on a folder cell by typing, and types the rest of the text.
    void escribir(int fila, const QString& texto)
    {
        grilla()->setCurrentCell(fila, 1);
        QTest::keyClick(grilla(), texto.at(0).toLatin1());
        QTest::keyClicks(editor(), texto.mid(1));
    }

    std::unique_ptr<IntercambioPrueba> m_base;
    std::unique_ptr<ScriptedPrompts> m_prompts;
    std::unique_ptr<FrmQUVA> m_ventana;
    QString m_carpeta1;  // seller 1's folder, which exists
    QString m_otra;      // another folder that exists
    QString m_falta3;    // seller 3's folder, which does not exist
};

void TstGrilla::init()
{
    m_base = std::make_unique<IntercambioPrueba>();
    m_carpeta1 = m_base->tmp().makeFolder(QStringLiteral("vdor1"));
    m_otra = m_base->tmp().makeFolder(QStringLiteral("otra"));
    m_falta3 = m_base->tmp().path() + QStringLiteral("falta/vdor3/");
    m_base->vendedor(QStringLiteral("   1"), QStringLiteral("Ana"), m_carpeta1);
    m_base->vendedor(QStringLiteral("   2"), QStringLiteral("Beto"));
    m_base->vendedor(QStringLiteral("   3"), QStringLiteral("Caro"), m_falta3);
    m_prompts = std::make_unique<ScriptedPrompts>();
    m_ventana = std::make_unique<FrmQUVA>();
    QVERIFY(m_ventana->Form_Load(m_base->parametros()));
    QVERIFY2(m_ventana->findChild<GrillaCarpetas*>(), "the window does not install the grid editing");
    m_ventana->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_ventana.get()));
    m_ventana->SSTab1->setCurrentIndex(2);
    QCOMPARE(grilla()->rowCount(), 3);
}

void TstGrilla::cleanup()
{
    DialogoArchivo::setScriptedAnswer({});
    m_ventana.reset();
    m_prompts.reset();
    m_base.reset();
}

void TstGrilla::teclasNoGuardanElFinDeLaEdicionSi()
{
    grilla()->setCurrentCell(0, 1);
    // The first key opens the editor with that character.
    QTest::keyClick(grilla(), m_otra.at(0).toLatin1());
    QVERIFY(editor()->isVisible());
    QCOMPARE(editor()->text(), m_otra.left(1));
    // Typing stores nothing: the stored folder is the one the handheld uses meanwhile.
    for (const QChar c : m_otra.mid(1)) {
        QTest::keyClick(editor(), c.toLatin1());
        QCOMPARE(guardada("1"), m_carpeta1);
    }
    // Enter stores the whole text, puts it into the cell and closes the editor.
    QTest::keyClick(editor(), Qt::Key_Return);
    QCOMPARE(guardada("1"), m_otra);
    QCOMPARE(celda(0, 1), m_otra);
    QVERIFY(!editor()->isVisible());
    QCOMPARE(grilla()->currentRow(), 0);
    QVERIFY(!marcada(0));
    QCOMPARE(m_prompts->count(), 0);
}

void TstGrilla::escapeNoGuardaNada_data()
{
    QTest::addColumn<bool>("dobleClic");
    QTest::newRow("opened by a key") << false;
    QTest::newRow("opened by a double click") << true;
}

void TstGrilla::escapeNoGuardaNada()
{
    QFETCH(bool, dobleClic);
    if (dobleClic) {
        dobleClicEn(0, 1);
        QTest::keyClicks(editor(), QStringLiteral("sub"));
    } else {
        escribir(0, m_otra);
    }
    QTest::keyClick(editor(), Qt::Key_Escape);
    QVERIFY(!editor()->isVisible());
    // The cell shows the stored folder, which is still the one stored.
    QCOMPARE(celda(0, 1), m_carpeta1);
    QCOMPARE(guardada("1"), m_carpeta1);
    QCOMPARE(m_prompts->count(), 0);
    // Leaving the cell afterwards stores nothing either.
    grilla()->setCurrentCell(1, 1);
    QCOMPARE(guardada("1"), m_carpeta1);
    QCOMPARE(m_prompts->count(), 0);
}

void TstGrilla::carpetaQueNoSirve_data()
{
    QTest::addColumn<QString>("caso");
    QTest::addColumn<int>("respuesta");
    QTest::addColumn<QString>("motivo");
    for (const auto& [caso, motivo] :
         {std::pair<QString, QString>{"missing", "no existe"}, {"a file", "no es una carpeta"},
          {"read-only disk", "No se puede escribir"}}) {
        QTest::newRow(qPrintable(caso + ", the dispatcher insists")) << caso << int(Vb::Yes) << motivo;
        QTest::newRow(qPrintable(caso + ", the dispatcher gives up")) << caso << int(Vb::No) << motivo;
    }
}

void TstGrilla::carpetaQueNoSirve()
{
    QFETCH(QString, caso);
    QFETCH(int, respuesta);
    QFETCH(QString, motivo);
    std::unique_ptr<MontajeTmpfs> disco;
    QString carpeta;
    if (caso == QLatin1String("missing")) {
        carpeta = m_base->tmp().path() + QStringLiteral("nueva/");
    } else if (caso == QLatin1String("a file")) {
        carpeta = m_base->tmp().file(QStringLiteral("archivo.txt"));
        IntercambioPrueba::escribir(carpeta, "x");
    } else {
        disco = std::make_unique<MontajeTmpfs>(64 * 1024, MontajeTmpfs::SoloLectura);
        if (!disco->montado())
            QSKIP(qPrintable(disco->error()));
        carpeta = disco->path();
    }
    escribir(0, carpeta);
    m_prompts->answers({respuesta});
    QTest::keyClick(editor(), Qt::Key_Return);
    // The grid says so when the folder is entered, naming the seller.
    QCOMPARE(m_prompts->count(), 1);
    QVERIFY2(m_prompts->lastText().contains(motivo) && m_prompts->lastText().contains(QStringLiteral("vendedor 1")),
             qPrintable(m_prompts->lastText()));
    QCOMPARE(m_prompts->last().buttons & 7, int(Vb::YesNo));
    if (respuesta == Vb::Yes) {
        QCOMPARE(guardada("1"), carpeta);
        QCOMPARE(celda(0, 1), carpeta);
        QVERIFY(marcada(0));
        QVERIFY2(grilla()->item(0, 1)->toolTip().contains(motivo), qPrintable(grilla()->item(0, 1)->toolTip()));
    } else {
        QCOMPARE(guardada("1"), m_carpeta1);
        QCOMPARE(celda(0, 1), m_carpeta1);
        QVERIFY(!marcada(0));
    }
}

void TstGrilla::marcaHastaQueSeArregla()
{
    // Marked from the start: seller 3's folder is missing, the others serve or are empty.
    QVERIFY(!marcada(0));
    QVERIFY(!marcada(1));
    QVERIFY(marcada(2));
    QVERIFY(grilla()->item(2, 1)->toolTip().contains(QStringLiteral("no existe")));
    // Made meanwhile, it loses the mark when the folders are shown again.
    QVERIFY(QDir().mkpath(m_falta3));
    m_ventana->SSTab1->setCurrentIndex(0);
    m_ventana->SSTab1->setCurrentIndex(2);
    QVERIFY(!marcada(2));
    QCOMPARE(grilla()->item(2, 1)->toolTip(), QString());
}

void TstGrilla::tabSaleDeLaGrilla()
{
    QApplication::setActiveWindow(m_ventana.get());
    grilla()->setFocus();
    grilla()->setCurrentCell(0, 1);
    QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget*>(grilla()));
    QTest::keyClick(grilla(), Qt::Key_Tab);
    // The next control, not the next cell.
    QCOMPARE(grilla()->currentRow(), 0);
    QCOMPARE(grilla()->currentColumn(), 1);
    QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(m_ventana->LstCpte));

    // Tab from an open edit ends it as Enter does, and goes to the same control.
    grilla()->setFocus();
    escribir(0, m_otra);
    QTest::keyClick(editor(), Qt::Key_Tab);
    QVERIFY(!editor()->isVisible());
    QCOMPARE(guardada("1"), m_otra);
    QCOMPARE(celda(0, 1), m_otra);
    QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(m_ventana->LstCpte));
}

void TstGrilla::dobleClic_data()
{
    QTest::addColumn<int>("columna");
    QTest::addColumn<bool>("abre");
    QTest::newRow("seller name: nothing") << 0 << false;
    QTest::newRow("folder: the editor on the current text") << 1 << true;
}

void TstGrilla::dobleClic()
{
    QFETCH(int, columna);
    QFETCH(bool, abre);
    dobleClicEn(2, columna);
    QCOMPARE(editor()->isVisible(), abre);
    if (abre) {
        QCOMPARE(editor()->text(), m_falta3);
        QCOMPARE(editor()->cursorPosition(), editor()->text().size());
        // The editor lies over the cell.
        const QRect r = grilla()->visualRect(grilla()->model()->index(2, 1));
        QCOMPARE(editor()->mapToGlobal(QPoint(0, 0)), grilla()->viewport()->mapToGlobal(r.topLeft()));
    }
}

void TstGrilla::flechas_data()
{
    QTest::addColumn<int>("fila");
    QTest::addColumn<int>("tecla");
    QTest::addColumn<int>("filaFinal");
    QTest::addColumn<int>("columnaFinal");
    QTest::newRow("down: next row, first column") << 0 << int(Qt::Key_Down) << 1 << 0;
    QTest::newRow("down on the last row keeps it") << 2 << int(Qt::Key_Down) << 2 << 1;
    QTest::newRow("up: previous row") << 1 << int(Qt::Key_Up) << 0 << 1;
    QTest::newRow("up on the first seller keeps it") << 0 << int(Qt::Key_Up) << 0 << 1;
}

void TstGrilla::flechas()
{
    QFETCH(int, fila);
    QFETCH(int, tecla);
    QFETCH(int, filaFinal);
    QFETCH(int, columnaFinal);
    grilla()->setCurrentCell(fila, 1);
    QTest::keyClick(grilla(), 'Z');
    // "Z" is no folder here: stored because the dispatcher insists.
    m_prompts->answers({Vb::Yes});
    QTest::keyClick(editor(), static_cast<Qt::Key>(tecla));
    QCOMPARE(m_prompts->count(), 1);
    // The arrow takes the text into the cell it was typed on, then moves.
    QVERIFY(!editor()->isVisible());
    QCOMPARE(celda(fila, 1), QStringLiteral("Z"));
    QCOMPARE(grilla()->currentRow(), filaFinal);
    QCOMPARE(grilla()->currentColumn(), columnaFinal);
}

void TstGrilla::vendedorSinCarpeta()
{
    QCOMPARE(celda(1, 1), QStringLiteral(" "));
    QVERIFY(!marcada(1));
    grilla()->setCurrentCell(1, 1);
    QTest::keyClick(grilla(), 'D');
    QCOMPARE(editor()->text(), QStringLiteral("D"));
    QTest::keyClick(editor(), Qt::Key_Escape);
    // Opened by a double click the blank stays in front; the stored value is trimmed.
    dobleClicEn(1, 1);
    QCOMPARE(editor()->text(), QStringLiteral(" "));
    QTest::keyClick(editor(), 'E');
    m_prompts->answers({Vb::Yes});
    QTest::keyClick(editor(), Qt::Key_Return);
    QCOMPARE(celda(1, 1), QStringLiteral(" E"));
    QCOMPARE(guardada("2"), QStringLiteral("E"));
}

void TstGrilla::botonBuscarSoloEnLaColumnaDeCarpetas()
{
    grilla()->setCurrentCell(1, 1);
    QVERIFY(m_ventana->CmdBuscar2->isVisible());
    const QRect r = grilla()->visualRect(grilla()->model()->index(1, 1));
    QCOMPARE(m_ventana->CmdBuscar2->mapToGlobal(QPoint(0, 0)).y(), grilla()->viewport()->mapToGlobal(r.topLeft()).y());
    grilla()->setCurrentCell(1, 0);
    QVERIFY(!m_ventana->CmdBuscar2->isVisible());
}

void TstGrilla::buscar_data()
{
    QTest::addColumn<bool>("elige");
    QTest::newRow("chosen folder: shown and stored") << true;
    QTest::newRow("cancelled: nothing changes") << false;
}

void TstGrilla::buscar()
{
    QFETCH(bool, elige);
    const std::optional<QString> respuesta = elige ? std::optional<QString>(m_otra) : std::nullopt;
    DialogoArchivo::setScriptedAnswer([respuesta] { return respuesta; });
    grilla()->setCurrentCell(2, 1);
    QTest::mouseClick(m_ventana->CmdBuscar2, Qt::LeftButton);
    QCOMPARE(celda(2, 1), elige ? m_otra : m_falta3);
    QCOMPARE(guardada("3"), elige ? m_otra : m_falta3);
    // The chosen folder serves: the mark of the missing one goes.
    QCOMPARE(marcada(2), !elige);
    QCOMPARE(m_prompts->count(), 0);
}

void TstGrilla::buscarAbreEnLaCarpetaDelVendedor_data()
{
    QTest::addColumn<int>("fila");
    QTest::addColumn<QString>("abre");
    QTest::newRow("the seller's folder") << 0 << "vdor1";
    QTest::newRow("missing: the nearest folder above it") << 2 << "";
}

void TstGrilla::buscarAbreEnLaCarpetaDelVendedor()
{
    QFETCH(int, fila);
    QFETCH(QString, abre);
    grilla()->setCurrentCell(fila, 1);
    QString directorio;
    QTimer::singleShot(0, this, [&] {
        auto* dialogo = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        QVERIFY(dialogo);
        directorio = dialogo->directory().absolutePath();
        dialogo->reject();
    });
    QTest::mouseClick(m_ventana->CmdBuscar2, Qt::LeftButton);
    QCOMPARE(directorio, QDir(m_base->tmp().path() + abre).absolutePath());
    QCOMPARE(guardada(QString::number(fila + 1)), fila == 0 ? m_carpeta1 : m_falta3);
}

QTEST_MAIN(TstGrilla)
#include "tst_grilla.moc"
