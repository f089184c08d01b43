// The application object: a failure that escapes an event handler is shown with the
// error dialog and the program goes on.
#include "AplicacionRuvanto.h"
#include "AppError.h"
#include "ScriptedPrompts.h"
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QPushButton>
#include <QTest>
#include <QTranslator>
#include <stdexcept>

namespace {
// An object whose handling of one event fails the way a routine without a handler does.
class Fallido : public QObject {
public:
    explicit Fallido(std::function<void()> falla) : m_falla(std::move(falla)) {}
    int vistos = 0;

protected:
    bool event(QEvent* e) override
    {
        if (e->type() == QEvent::User) {
            ++vistos;
            m_falla();
            return true;
        }
        return QObject::event(e);
    }

private:
    std::function<void()> m_falla;
};
}  // namespace

class TestAplicacion : public QObject {
    Q_OBJECT

private slots:
    void fallaMostradaYElProgramaSigue_data();
    void fallaMostradaYElProgramaSigue();
    void dialogosDeQtEnEspanol();
};

void TestAplicacion::fallaMostradaYElProgramaSigue_data()
{
    QTest::addColumn<bool>("deLaAplicacion");  // an AppError, or a library's exception
    QTest::addColumn<QString>("texto");
    QTest::newRow("a numbered error") << true << "Path not found";
    QTest::newRow("a library's exception") << false << "bad lookup";
}

void TestAplicacion::fallaMostradaYElProgramaSigue()
{
    QFETCH(bool, deLaAplicacion);
    QFETCH(QString, texto);
    ScriptedPrompts prompts;
    prompts.answers({Vb::OK, Vb::OK});
    Fallido objeto([deLaAplicacion] {
        if (deLaAplicacion)
            throw AppError(ErrNum::PathNotFound, QStringLiteral("Path not found"), QStringLiteral("DETALLE.TXT"));
        throw std::runtime_error("bad lookup");
    });
    objeto.setObjectName(QStringLiteral("CmdGenerar"));
    QEvent evento(QEvent::User);
    QVERIFY(!QCoreApplication::sendEvent(&objeto, &evento));
    QCOMPARE(prompts.count(), 1);
    QVERIFY2(prompts.lastText().contains(texto), qPrintable(prompts.lastText()));
    QCOMPARE(prompts.last().icon, int(Vb::Critical));
    // The next event is handled as usual.
    QVERIFY(!QCoreApplication::sendEvent(&objeto, &evento));
    QCOMPARE(objeto.vistos, 2);
    QCOMPARE(prompts.count(), 2);
    Prompts::resetErrorShown();
}

// The application object installs Qt's Spanish texts: the file picker's buttons read
// in Spanish. Loading them again changes nothing.
void TestAplicacion::dialogosDeQtEnEspanol()
{
    QVERIFY(AplicacionRuvanto::cargarTraducciones());
    QVERIFY(AplicacionRuvanto::cargarTraducciones());
    QCOMPARE(qApp->findChildren<QTranslator*>().size(), 1);
    QFileDialog dialogo;
    dialogo.setOption(QFileDialog::DontUseNativeDialog);
    auto* botones = dialogo.findChild<QDialogButtonBox*>();
    QVERIFY(botones);
    QVERIFY(botones->button(QDialogButtonBox::Cancel));
    QCOMPARE(botones->button(QDialogButtonBox::Cancel)->text().remove(QLatin1Char('&')), QStringLiteral("Cancelar"));
}

int main(int argc, char** argv)
{
    AplicacionRuvanto app(argc, argv);
    TestAplicacion prueba;
    return QTest::qExec(&prueba, argc, argv);
}
#include "tst_aplicacion.moc"
