// The toolbar's commands, the save of the ticked deliveries, the field lookup and
// the window's unload.
#include "DB_Dll.h"
#include "FrmQUVA.h"
#include "GrabacionEntregas.h"
#include "ModGlobal.h"
#include "Ocupado.h"
#include "Pasos.h"
#include "Planilla.h"
#include "Prompts.h"
#include "Recordset.h"
#include "SqlText.h"
#include "Utiles.h"
#include <QApplication>
#include <QDate>
#include <QLineEdit>
#include <QTreeView>

// Compares the command word in upper case, so "grabar" and "Grabar" both save.
void FrmQUVA::UtilBrix1_Comando(const QString& comando)
{
    const QString c = comando.toUpper();
    if (c == QLatin1String("GRABAR")) {
        // Nothing ticked is nothing to record: the lists stay as they are.
        if (!hayTildados()) {
            Prompts::MsgBox(QStringLiteral("No hay comprobantes marcados para registrar. Marque con la barra "
                                           "espaciadora o con un clic los comprobantes entregados y grabe otra vez."),
                            Vb::OKOnly + Vb::Exclamation, QStringLiteral("Aviso al Operador"));
            return;
        }
        // GrabarEntregas can set ErrorGrabacion through its error callback; only while it stays
        // false does Inicializa run and the summary appear, so after a failed save the ticked rows
        // stay on screen for another try.
        const GrabacionEntregas::Resultado r = GrabarEntregas();
        if (!ErrorGrabacion) {
            Inicializa();
            // The dispatcher sees that the ticks were taken, how many were recorded and
            // how many had been delivered meanwhile.
            Prompts::MsgBox(GrabacionEntregas::Aviso(r), Vb::OKOnly + Vb::Information,
                            QStringLiteral("Aviso al Operador"));
        }
    } else if (c == QLatin1String("PLANILLA")) {
        Planilla::MostrarPlanilla(TablaActiva, DB_Dll::instance().gConnString, QStringLiteral("Repartos"));
    } else if (c == QLatin1String("CONSULTAR")) {
        ConsultarCampo();
    } else if (c == QLatin1String("REPORTE")) {
        Imprimir();
    } else if (c == QLatin1String("CERRAR")) {
        close();
    } else if (c == QLatin1String("CANCELAR")) {
        // Cancel resets the window and puts the focus back in txtfields[0], the first field
        // crearMarcoFiltros builds (Fecha_desde).
        Inicializa();
        txtfields[0]->setFocus();
    }
    // NUEVO, BORRAR and any other word do nothing in this window.
}

// Stops at the first row whose column 0 is Checked; an empty model gives false, which makes GRABAR
// show its warning.
bool FrmQUVA::hayTildados() const
{
    const QAbstractItemModel* filas = ListView1->model();
    for (int i = 0; i < filas->rowCount(); ++i) {
        if (filas->index(i, 0).data(Qt::CheckStateRole).value<Qt::CheckState>() == Qt::Checked)
            return true;
    }
    return false;
}

GrabacionEntregas::Resultado FrmQUVA::GrabarEntregas()
{
    const QAbstractItemModel* filas = ListView1->model();
    Ocupado ocupado(QStringLiteral("Registrando las entregas..."));
    // Gives a voucher only for a checked row and std::nullopt for the rest. Column 0 holds the
    // type and column 1 the voucher id, both trimmed; each voucher given also moves the busy
    // indicator on with those two values.
    auto tildado = [&](int i) -> std::optional<GrabacionEntregas::Comprobante> {
        const QModelIndex tilde = filas->index(i, 0);
        if (tilde.data(Qt::CheckStateRole).value<Qt::CheckState>() != Qt::Checked)
            return std::nullopt;
        GrabacionEntregas::Comprobante c{tilde.data().toString().trimmed(),
                                         filas->index(i, 1).data().toString().trimmed()};
        ocupado.avanzar(c.tc, c.idComprobante);
        return c;
    };
    // On a failure the busy indicator stops, Utiles::Restablecer runs and ErrorGrabacion is set so
    // UtilBrix1_Comando skips the refresh. The hook complementos.tratarErrorGrabacion handles the
    // error when set, otherwise DB_Dll's handler does, and its result is returned.
    return GrabacionEntregas::GrabarEntregas(filas->rowCount(), tildado, [&](const AppError& e) {
              ocupado.interrumpir();
              Utiles::Restablecer(0, QString());
              ErrorGrabacion = true;
              return complementos.tratarErrorGrabacion
                  ? complementos.tratarErrorGrabacion(e, QString())
                  : DB_Dll::instance().TratamientoErrores(e, -1, QStringLiteral("Actualizar Datos"));
          });
}

void FrmQUVA::ConsultarCampo()
{
    // The lookup works on the field that last got the focus (CampoActual), not necessarily the one
    // now focused.
    QLineEdit* campo = txtfields[CampoActual];
    const QString tag = campo->property("Tag").toString();
    // A field with an empty Tag has no lookup, the same test that turns toolbar button 5 off in
    // txtfields_GotFocus.
    if (tag.trimmed().isEmpty())
        return;
    const bool esFecha = tag.compare(QLatin1String("fecha"), Qt::CaseInsensitive) == 0;
    QString valor;
    if (esFecha) {
        valor = Utiles::ElegirFecha(this, campo->text().trimmed());
        // A cancelled calendar leaves the field as it was.
        if (valor.isEmpty())
            return;
    } else {
        // Without the consultarTabla hook a table lookup does nothing.
        if (!complementos.consultarTabla)
            return;
        valor = complementos.consultarTabla(*this, tag);
        // For the VT_CLIENTES tag the value is first put in as returned and validated with a
        // Return, before the trimmed value and a second Return below.
        if (tag.compare(QLatin1String("VT_CLIENTES"), Qt::CaseInsensitive) == 0) {
            campo->setText(valor);
            txtfields_KeyDown(CampoActual, Qt::Key_Return, Qt::NoModifier);
        }
    }
    // Dates go in as the calendar gave them, other values trimmed. The simulated Return runs the
    // same path as a typed one: CampoValida, then a move to the next field only if ErrorGrabacion
    // stayed false.
    campo->setText(esFecha ? valor : valor.trimmed());
    txtfields_KeyDown(CampoActual, Qt::Key_Return, Qt::NoModifier);
}

void FrmQUVA::Form_Unload()
{
    // Marked as unloaded before any of the steps below runs.
    m_descargada = true;
    // Every step runs, whatever failed before it; nothing is reported.
    Pasos paso = Pasos::omitir();
    paso([&] { Utiles::AlCerrarVentana(this, QString()); });
    paso([&] { guardarEstado(); });
    paso([&] {
        // The voucher types ticked in LstCpte are saved under QUVA_TC, in the same form
        // LeerFiltros puts in the query filters.
        ModGlobal::GrabaDfg(QStringLiteral("QUVA_TC"), FComprobantes(false), QString(), false,
                            QStringLiteral("DATOS"));
    });
    paso([&] {
        // The work recordset is closed only while DB_Dll still exists, then replaced by an empty
        // one, so m_rsTrabajo never stays null after unload.
        if (DB_Dll::exists())
            DB_Dll::instance().CierraRecordset(*m_rsTrabajo);
        m_rsTrabajo = std::make_unique<Recordset>();
    });
    paso([&] { ModGlobal::FinalizarSistema(); });
    // Quitting comes last, after FinalizarSistema, so every earlier step has run.
    paso([&] { QCoreApplication::quit(); });
}
