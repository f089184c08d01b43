/*
 * Drives the frmAcceso login dialogue through real widgets and key events. The first tests check
 * its layout: the label buddies and order of the four fields, the platform combo, where the
 * buttons sit, the tab order, password masking and centring on the screen. The next ones check how
 * it closes: Return in any field accepts, while Escape or close() rejects, and Aceptar follows the
 * result. The static PedirDatos fills the fields from a DB_Dll::DatosAcceso and copies the edits
 * back only on acceptance; alMostrarseAcceso hands the dialogue to a callback, and in Prompts
 * batch mode nothing is shown.
 */
#include "AlMostrarseAcceso.h"
#include "frmAcceso.h"
#include "Prompts.h"
#include <QApplication>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QTest>


class TstFrmAcceso : public QObject {
    Q_OBJECT
private slots:
    void disposicion();
    void ordenDeTabulacion();
    void contrasenaMuestraAsteriscos();
    void enterAcepta_data();
    void enterAcepta();
    void escapeCancela();
    void cierreCancela();
    void centradoEnLaPantalla();
    void pedirDatosLlenaYDevuelve();
    void pedirDatosCancelado();
    void pedirDatosEnLoteNoMuestraNada();
};

void TstFrmAcceso::disposicion()
{
    frmAcceso f;
    f.show();
    QVERIFY(QTest::qWaitForWindowExposed(&f));
    QCOMPARE(f.windowTitle(), QStringLiteral("Control de Acceso"));
    QVERIFY(!f.Aceptar);
    // Pairs each expected label text, with its & mnemonic, with the field it must be buddy to; the
    // list order is the expected top-to-bottom order.
    const QList<QPair<QString, QLineEdit*>> filas = {{QStringLiteral("&Usuario"), f.TxtUserId},
                                                     {QStringLiteral("&Contraseña"), f.TxtUserPassword},
                                                     {QStringLiteral("&Base de Datos"), f.TxtDbName},
                                                     {QStringLiteral("&Servidor"), f.TxtServidor}};
    // Starts at -1, so a first field at y 0 still passes the strictly-greater check.
    int arriba = -1;
    for (const auto& [etiqueta, campo] : filas) {
        QVERIFY(f.framAcceso->isAncestorOf(campo));
        const QList<QLabel*> labels = f.framAcceso->findChildren<QLabel*>();
        // Labels are found by buddy, so a label with the right text attached to the wrong field
        // fails.
        const auto it = std::find_if(labels.begin(), labels.end(), [&](QLabel* l) { return l->buddy() == campo; });
        QVERIFY2(it != labels.end(), qPrintable(etiqueta));
        QCOMPARE((*it)->text(), etiqueta);
        QVERIFY(campo->y() > arriba);  // top to bottom in tab order
        arriba = campo->y();
    }
    QVERIFY(f.framAcceso->isAncestorOf(f.CboPlataformaDB));
    QVERIFY(f.CboPlataformaDB->y() > arriba);
    // Two platforms, with SQL Server first and selected; selecting index 1 is what gives
    // plataforma 1 in pedirDatosLlenaYDevuelve.
    QCOMPARE(f.CboPlataformaDB->count(), 2);
    QCOMPARE(f.CboPlataformaDB->itemText(0), QStringLiteral("SQL Server"));
    QCOMPARE(f.CboPlataformaDB->itemText(1), QStringLiteral("ORACLE"));
    QCOMPARE(f.CboPlataformaDB->currentIndex(), 0);
    QCOMPARE(f.bcAceptar->text(), QStringLiteral("Aceptar"));
    QCOMPARE(f.bcCancelar->text(), QStringLiteral("Cancelar"));
    // As the default button, it is what Return triggers from the fields in enterAcepta.
    QVERIFY(f.bcAceptar->isDefault());
    // The buttons sit side by side under the frame, Aceptar on the left.
    QVERIFY(!f.framAcceso->isAncestorOf(f.bcAceptar));
    // bcAceptar is not inside the frame, so the frame's geometry and the button's y are both in
    // the dialogue's coordinates.
    QVERIFY(f.bcAceptar->y() >= f.framAcceso->geometry().bottom());
    QCOMPARE(f.bcAceptar->y(), f.bcCancelar->y());
    QVERIFY(f.bcAceptar->x() < f.bcCancelar->x());
}

void TstFrmAcceso::ordenDeTabulacion()
{
    frmAcceso f;
    f.show();
    // Key events reach widgets only in the active window, so each keyboard test waits for
    // activation first.
    QApplication::setActiveWindow(&f);
    QVERIFY(QTest::qWaitForWindowActive(&f));
    f.TxtUserId->setFocus();
    QStringList orden{QApplication::focusWidget()->objectName()};
    // The starting widget is recorded first, then six Tab presses visit the other six widgets.
    for (int i = 0; i < 6; ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        orden << QApplication::focusWidget()->objectName();
    }
    QCOMPARE(orden, (QStringList{QStringLiteral("TxtUserId"), QStringLiteral("TxtUserPassword"),
                                 QStringLiteral("TxtDbName"), QStringLiteral("TxtServidor"),
                                 QStringLiteral("CboPlataformaDB"), QStringLiteral("bcAceptar"),
                                 QStringLiteral("bcCancelar")}));
}

void TstFrmAcceso::contrasenaMuestraAsteriscos()
{
    frmAcceso f;
    f.show();
    QVERIFY(QTest::qWaitForWindowExposed(&f));
    QTest::keyClicks(f.TxtUserPassword, QStringLiteral("secreto"));
    QCOMPARE(f.TxtUserPassword->text(), QStringLiteral("secreto"));
    // displayText shows one asterisk per character, seven for the seven letters, while text()
    // keeps the real value.
    QCOMPARE(f.TxtUserPassword->displayText(), QStringLiteral("*******"));
}

void TstFrmAcceso::enterAcepta_data()
{
    QTest::addColumn<QString>("campo");
    // Every input, the combo included, must accept on Return.
    for (const char* nombre : {"TxtUserId", "TxtUserPassword", "TxtDbName", "TxtServidor", "CboPlataformaDB"})
        QTest::newRow(nombre) << QString::fromLatin1(nombre);
}

void TstFrmAcceso::enterAcepta()
{
    QFETCH(QString, campo);
    frmAcceso f;
    f.show();
    QApplication::setActiveWindow(&f);
    QVERIFY(QTest::qWaitForWindowActive(&f));
    QWidget* w = f.findChild<QWidget*>(campo);
    QVERIFY(w);
    w->setFocus();
    QTest::keyClick(w, Qt::Key_Return);
    QVERIFY(f.Aceptar);
    QCOMPARE(f.result(), int(QDialog::Accepted));
    // Accepting also hides the dialogue.
    QVERIFY(f.isHidden());
}

void TstFrmAcceso::escapeCancela()
{
    frmAcceso f;
    f.show();
    QApplication::setActiveWindow(&f);
    QVERIFY(QTest::qWaitForWindowActive(&f));
    QTest::keyClicks(f.TxtUserId, QStringLiteral("ana"));
    QTest::keyClick(f.TxtUserId, Qt::Key_Escape);
    QVERIFY(!f.Aceptar);
    QCOMPARE(f.result(), int(QDialog::Rejected));
    QVERIFY(f.isHidden());
}

void TstFrmAcceso::cierreCancela()
{
    frmAcceso f;
    f.show();
    QVERIFY(QTest::qWaitForWindowExposed(&f));
    // close() must succeed, with result Rejected and Aceptar still false.
    QVERIFY(f.close());
    QVERIFY(!f.Aceptar);
    QCOMPARE(f.result(), int(QDialog::Rejected));
}

void TstFrmAcceso::centradoEnLaPantalla()
{
    // Centred on the screen, not over the window that opened it.
    QWidget principal;
    // A small parent in the top-left corner, so centring over it would give a different position
    // than centring on the screen.
    principal.setGeometry(0, 0, 200, 150);
    principal.show();
    frmAcceso f(&principal);
    f.show();
    QVERIFY(QTest::qWaitForWindowExposed(&f));
    const QRect pantalla = f.screen()->geometry();
    const QRect marco = f.frameGeometry();
    // Integer halves of the spare space: a 400-wide frame on a 1920-wide screen at x 0 must start
    // at x 760.
    QCOMPARE(marco.x(), pantalla.x() + (pantalla.width() - marco.width()) / 2);
    QCOMPARE(marco.y(), pantalla.y() + (pantalla.height() - marco.height()) / 2);
}

void TstFrmAcceso::pedirDatosLlenaYDevuelve()
{
    // Fields in the order dbName, servidor, usuario, password, plataforma, as the comparisons
    // below confirm.
    DB_Dll::DatosAcceso datos{QStringLiteral("VENTAS"), QStringLiteral("SRV1"), QStringLiteral("ana"),
                              QStringLiteral("pw"), 1};
    QStringList vistos;
    // Records what PedirDatos put in the fields, then changes the server and the platform and
    // accepts with Return; plataforma 0 shows as SQL Server.
    const auto espera = alMostrarseAcceso([&vistos](frmAcceso* f) {
        vistos << f->TxtDbName->text() << f->TxtServidor->text() << f->TxtUserId->text()
               << f->TxtUserPassword->text() << f->CboPlataformaDB->currentText();
        f->TxtServidor->clear();
        QTest::keyClicks(f->TxtServidor, QStringLiteral("ORA9"));
        f->CboPlataformaDB->setCurrentIndex(1);
        QTest::keyClick(f->TxtServidor, Qt::Key_Return);
    });
    QVERIFY(frmAcceso::PedirDatos(datos));
    QCOMPARE(vistos, (QStringList{QStringLiteral("VENTAS"), QStringLiteral("SRV1"), QStringLiteral("ana"),
                                  QStringLiteral("pw"), QStringLiteral("SQL Server")}));
    // The edited fields come back changed, while the untouched ones keep their values.
    QCOMPARE(datos.servidor, QStringLiteral("ORA9"));
    QCOMPARE(datos.dbName, QStringLiteral("VENTAS"));
    QCOMPARE(datos.usuario, QStringLiteral("ana"));
    QCOMPARE(datos.password, QStringLiteral("pw"));
    QCOMPARE(datos.plataforma, 1);
}

void TstFrmAcceso::pedirDatosCancelado()
{
    DB_Dll::DatosAcceso datos{QStringLiteral("VENTAS"), QString(), QString(), QString(), 0};
    const auto espera = alMostrarseAcceso([](frmAcceso* f) {
        // The typed database name must not reach datos, because the dialogue is cancelled.
        QTest::keyClicks(f->TxtDbName, QStringLiteral("OTRA"));
        QTest::keyClick(f->TxtDbName, Qt::Key_Escape);
    });
    QVERIFY(!frmAcceso::PedirDatos(datos));
    QCOMPARE(datos.dbName, QStringLiteral("VENTAS"));
}

void TstFrmAcceso::pedirDatosEnLoteNoMuestraNada()
{
    // The mode is put back before any check, so a failing check cannot leave later tests in batch
    // mode.
    const Prompts::Mode antes = Prompts::mode();
    Prompts::setMode(Prompts::Mode::Batch);
    bool mostrado = false;
    const auto espera = alMostrarseAcceso([&mostrado](frmAcceso* f) {
        mostrado = true;
        f->reject();
    });
    DB_Dll::DatosAcceso datos;
    // In batch mode PedirDatos returns false without showing anything, so the callback never runs.
    const bool aceptado = frmAcceso::PedirDatos(datos);
    Prompts::setMode(antes);
    QVERIFY(!aceptado);
    QVERIFY(!mostrado);
}

QTEST_MAIN(TstFrmAcceso)
#include "tst_frmacceso.moc"
