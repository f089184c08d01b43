/*
 * Builds the modal access dialog and reads it back. The constructor lays out four labelled line
 * edits and a platform combo box in a group box, with Aceptar and Cancelar below. Each button sets
 * Aceptar before closing the window. PedirDatos returns false in batch mode without building a
 * window. Otherwise it fills a fresh dialog from DatosAcceso, runs it with exec and copies the
 * fields and combo index back only when Aceptar is true. The window centres itself on its screen
 * each time it is shown.
 */
#include "frmAcceso.h"
#include "Prompts.h"
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

namespace {
// Creates a line edit owned by parent and gives it the object name passed in, so it can be looked
// up by that name.
QLineEdit* campo(const char* nombre, QWidget* parent)
{
    auto* edit = new QLineEdit(parent);
    edit->setObjectName(QLatin1String(nombre));
    return edit;
}
}  // namespace

frmAcceso::frmAcceso(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmAcceso"));
    setWindowTitle(QStringLiteral("Control de Acceso"));
    setModal(true);

    framAcceso = new QGroupBox(this);
    framAcceso->setObjectName(QStringLiteral("framAcceso"));
    TxtUserId = campo("TxtUserId", framAcceso);
    TxtUserPassword = campo("TxtUserPassword", framAcceso);
    TxtUserPassword->setEchoMode(QLineEdit::Password);
    // One "*" per typed character, whatever the style's own mask character is.
    TxtUserPassword->setStyleSheet(QStringLiteral("lineedit-password-character: 42;"));
    TxtDbName = campo("TxtDbName", framAcceso);
    TxtServidor = campo("TxtServidor", framAcceso);
    CboPlataformaDB = new QComboBox(framAcceso);
    CboPlataformaDB->setObjectName(QStringLiteral("CboPlataformaDB"));
    CboPlataformaDB->addItems({QStringLiteral("SQL Server"), QStringLiteral("ORACLE")});

    auto* campos = new QFormLayout(framAcceso);
    // Each label is made the buddy of its edit, so the letter after "&" in the label moves focus
    // to that edit.
    const auto fila = [campos, this](const QString& etiqueta, QLineEdit* edit) {
        auto* label = new QLabel(etiqueta, framAcceso);
        label->setBuddy(edit);
        campos->addRow(label, edit);
    };
    fila(QStringLiteral("&Usuario"), TxtUserId);
    fila(QStringLiteral("&Contraseña"), TxtUserPassword);
    fila(QStringLiteral("&Base de Datos"), TxtDbName);
    fila(QStringLiteral("&Servidor"), TxtServidor);
    // The combo box takes a row of its own with no label.
    campos->addRow(CboPlataformaDB);

    bcAceptar = new QPushButton(QStringLiteral("Aceptar"), this);
    bcAceptar->setObjectName(QStringLiteral("bcAceptar"));
    // Enter presses Aceptar while focus is in any field.
    bcAceptar->setDefault(true);
    bcCancelar = new QPushButton(QStringLiteral("Cancelar"), this);
    bcCancelar->setObjectName(QStringLiteral("bcCancelar"));
    // Cancelar does not become the default button when it has focus, so Enter keeps pressing
    // Aceptar.
    bcCancelar->setAutoDefault(false);

    auto* botones = new QHBoxLayout;
    botones->addWidget(bcAceptar);
    botones->addWidget(bcCancelar);
    auto* todo = new QVBoxLayout(this);
    todo->addWidget(framAcceso);
    todo->addLayout(botones);

    setTabOrder(TxtUserId, TxtUserPassword);
    setTabOrder(TxtUserPassword, TxtDbName);
    setTabOrder(TxtDbName, TxtServidor);
    setTabOrder(TxtServidor, CboPlataformaDB);
    setTabOrder(CboPlataformaDB, bcAceptar);
    setTabOrder(bcAceptar, bcCancelar);
    TxtUserId->setFocus();

    // Escape and the close box reject the dialog too, which leaves Aceptar false.
    connect(bcAceptar, &QPushButton::clicked, this, [this] {
        Aceptar = true;
        accept();
    });
    connect(bcCancelar, &QPushButton::clicked, this, [this] {
        Aceptar = false;
        reject();
    });
}

void frmAcceso::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // With no screen the window stays where it was placed. Centring uses the frame, so a 400x300
    // frame on a 1920x1080 screen at 0,0 moves to 760,390.
    if (const QScreen* pantalla = screen()) {
        const QRect area = pantalla->geometry();
        move(area.x() + (area.width() - frameGeometry().width()) / 2,
             area.y() + (area.height() - frameGeometry().height()) / 2);
    }
}

bool frmAcceso::PedirDatos(DB_Dll::DatosAcceso& datos)
{
    if (Prompts::mode() == Prompts::Mode::Batch)
        return false;
    frmAcceso ventana;
    ventana.TxtDbName->setText(datos.dbName);
    ventana.TxtServidor->setText(datos.servidor);
    ventana.TxtUserId->setText(datos.usuario);
    ventana.TxtUserPassword->setText(datos.password);
    // The platform always starts at index 0, whatever datos.plataforma held before.
    ventana.CboPlataformaDB->setCurrentIndex(0);
    // Blocks until accept or reject; only the buttons' handlers change Aceptar.
    ventana.exec();
    if (!ventana.Aceptar)
        return false;
    datos.dbName = ventana.TxtDbName->text();
    datos.servidor = ventana.TxtServidor->text();
    datos.usuario = ventana.TxtUserId->text();
    datos.password = ventana.TxtUserPassword->text();
    // Stores the combo index, 0 or 1, not its text.
    datos.plataforma = ventana.CboPlataformaDB->currentIndex();
    return true;
}
