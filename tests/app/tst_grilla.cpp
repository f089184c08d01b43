// The sellers' exchange folders edited in the grid of the "Configuración" tab: the
// in-place editor, the value each key stores, Enter, Escape, the arrows, double clicks
// and the browse button, on a real window loaded on a test database.
#include "DialogoArchivo.h"
#include "FrmQUVA.h"
#include "GrillaCarpetas.h"
#include "IntercambioPrueba.h"
#include "ScriptedPrompts.h"
#include <QLineEdit>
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
    void cadaTeclaGuardaElTextoPrevio();
    void escapeNoCopiaElTexto();
    void dobleClic_data();
    void dobleClic();
    void flechas_data();
    void flechas();
    void vendedorSinCarpeta();
    void botonBuscarSoloEnLaColumnaDeCarpetas();
    void buscar_data();
    void buscar();

private:
    QTableWidget* grilla() const { return m_ventana->MSFlexGrid1; }
    QLineEdit* editor() const { return m_ventana->TxtEdit; }
    QString celda(int fila, int columna) const { return grilla()->item(fila, columna)->text(); }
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

    std::unique_ptr<IntercambioPrueba> m_base;
    std::unique_ptr<ScriptedPrompts> m_prompts;
    std::unique_ptr<FrmQUVA> m_ventana;
};

void TstGrilla::init()
{
    m_base = std::make_unique<IntercambioPrueba>();
    m_base->vendedor(QStringLiteral("   1"), QStringLiteral("Ana"), QStringLiteral("/viejo/"));
    m_base->vendedor(QStringLiteral("   2"), QStringLiteral("Beto"));
    m_base->vendedor(QStringLiteral("   3"), QStringLiteral("Caro"), QStringLiteral("/palm/vdor3/"));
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

void TstGrilla::cadaTeclaGuardaElTextoPrevio()
{
    grilla()->setCurrentCell(0, 1);
    // The first key opens the editor with that character; it stores nothing.
    QTest::keyClick(grilla(), 'C');
    QVERIFY(editor()->isVisible());
    QCOMPARE(editor()->text(), QStringLiteral("C"));
    QCOMPARE(guardada("1"), QStringLiteral("/viejo/"));
    // Each further key stores the text as it stood before it.
    const QList<QPair<char, QString>> teclas = {{':', "C"}, {'\\', "C:"}, {'X', "C:\\"}};
    for (const auto& [tecla, antes] : teclas) {
        QTest::keyClick(editor(), tecla);
        QCOMPARE(guardada("1"), antes);
    }
    // Enter stores the whole text, puts it into the cell and closes the editor.
    QTest::keyClick(editor(), Qt::Key_Return);
    QCOMPARE(guardada("1"), QStringLiteral("C:\\X"));
    QCOMPARE(celda(0, 1), QStringLiteral("C:\\X"));
    QVERIFY(!editor()->isVisible());
    QCOMPARE(grilla()->currentRow(), 0);
}

void TstGrilla::escapeNoCopiaElTexto()
{
    grilla()->setCurrentCell(0, 1);
    QTest::keyClick(grilla(), 'A');
    QTest::keyClick(editor(), 'B');
    QTest::keyClick(editor(), Qt::Key_Escape);
    QVERIFY(!editor()->isVisible());
    QCOMPARE(celda(0, 1), QStringLiteral("/viejo/"));
    // What the keys stored stays stored: the next start shows it.
    QCOMPARE(guardada("1"), QStringLiteral("AB"));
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
        QCOMPARE(editor()->text(), QStringLiteral("/palm/vdor3/"));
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
    QTest::keyClick(editor(), static_cast<Qt::Key>(tecla));
    // The arrow takes the text into the cell it was typed on, then moves.
    QVERIFY(!editor()->isVisible());
    QCOMPARE(celda(fila, 1), QStringLiteral("Z"));
    QCOMPARE(grilla()->currentRow(), filaFinal);
    QCOMPARE(grilla()->currentColumn(), columnaFinal);
}

void TstGrilla::vendedorSinCarpeta()
{
    QCOMPARE(celda(1, 1), QStringLiteral(" "));
    grilla()->setCurrentCell(1, 1);
    QTest::keyClick(grilla(), 'D');
    QCOMPARE(editor()->text(), QStringLiteral("D"));
    QTest::keyClick(editor(), Qt::Key_Escape);
    // Opened by a double click the blank stays in front; the stored value is trimmed.
    dobleClicEn(1, 1);
    QCOMPARE(editor()->text(), QStringLiteral(" "));
    QTest::keyClick(editor(), 'E');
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
    QTest::addColumn<std::optional<QString>>("respuesta");
    QTest::addColumn<QString>("carpeta");
    QTest::addColumn<QString>("guardado");
    QTest::newRow("chosen folder: shown and stored")
        << std::optional<QString>(QStringLiteral("/datos/palm/")) << QStringLiteral("/datos/palm/")
        << QStringLiteral("/datos/palm/");
    QTest::newRow("cancelled: nothing changes")
        << std::optional<QString>() << QStringLiteral("/palm/vdor3/") << QStringLiteral("/palm/vdor3/");
}

void TstGrilla::buscar()
{
    QFETCH(std::optional<QString>, respuesta);
    QFETCH(QString, carpeta);
    QFETCH(QString, guardado);
    DialogoArchivo::setScriptedAnswer([respuesta] { return respuesta; });
    grilla()->setCurrentCell(2, 1);
    QTest::mouseClick(m_ventana->CmdBuscar2, Qt::LeftButton);
    QCOMPARE(celda(2, 1), carpeta);
    QCOMPARE(guardada("3"), guardado);
    QCOMPARE(m_prompts->count(), 0);
}

QTEST_MAIN(TstGrilla)
#include "tst_grilla.moc"
