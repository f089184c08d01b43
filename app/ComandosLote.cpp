/*
 * Holds the table of batch commands and the steps they share. ejecutar strips --ignorar-errores,
 * resets the shown-error flag and calls the command by name. Each command starts with abrir or
 * abrirConFiltros, ends with cerrar, and takes its status from estadoFinal, which reads whether an
 * error dialog was shown since that reset.
 */
#include "ComandosLote.h"
#include "ComandoCarpeta.h"
#include "ComandoConsultar.h"
#include "ComandoEntregar.h"
#include "ComandoGenerar.h"
#include "ComandoImportar.h"
#include "ComandoIndices.h"
#include "ComandoReporte.h"
#include "ComandoVigilar.h"
#include "DB_Dll.h"
#include "FiltrosConsulta.h"
#include "ModGlobal.h"
#include "OpcionesFiltro.h"
#include "Pasos.h"
#include "Prompts.h"
#include <QMap>
#include <QTextStream>

namespace ComandosLote {
namespace {
// Built once, on first use, and shared by esComando and ejecutar.
const QMap<QString, Comando>& comandos()
{
    static const QMap<QString, Comando> lista = {
        {QStringLiteral("consultar"), &ComandoConsultar::ejecutar},
        {QStringLiteral("generar"), &ComandoGenerar::ejecutar},
        {QStringLiteral("importar"), &ComandoImportar::ejecutar},
        {QStringLiteral("entregar"), &ComandoEntregar::ejecutar},
        {QStringLiteral("carpeta"), &ComandoCarpeta::ejecutar},
        {QStringLiteral("reporte"), &ComandoReporte::ejecutar},
        {QStringLiteral("vigilar"), &ComandoVigilar::ejecutar},
        {QStringLiteral("indices"), &ComandoIndices::ejecutar},
    };
    return lista;
}
}  // namespace

bool esComando(const QString& nombre)
{
    return comandos().contains(nombre);
}

int ejecutar(const QStringList& palabras, QTextStream& out, QTextStream& err)
{
    // With no words at all, value(0) is empty and the message ends after "desconocido".
    if (palabras.isEmpty() || !esComando(palabras.first())) {
        err << "ruvanto: comando desconocido " << palabras.value(0) << Qt::endl;
        return 2;
    }
    QStringList args = palabras.mid(1);
    // Every occurrence is removed, wherever it stands, so no command's parser ever sees it.
    if (args.removeAll(QStringLiteral("--ignorar-errores")) > 0)
        Prompts::setIgnoreErrors(true);
    // Reset here so estadoFinal reflects only this command.
    Prompts::resetErrorShown();
    return comandos().value(palabras.first())(args, out, err);
}

QString lineaComandos(const QStringList& palabras)
{
    return palabras.join(QLatin1Char(' '));
}

bool abrir(const QStringList& parametros, QTextStream& err)
{
    // Without a display nobody could answer the access dialog: it counts as cancelled.
    DB_Dll::instance().dialogoAcceso = [](DB_Dll::DatosAcceso&) { return false; };
    // The @-parameters reach start-up as one line: ["@A", "@B"] becomes "@A @B".
    if (ModGlobal::IniciarSistema(lineaComandos(parametros)))
        return true;
    err << "ruvanto: no se obtuvo la conexión con la base de datos (faltan o fallan los @-parámetros)" << Qt::endl;
    return false;
}

bool abrirConFiltros(const QStringList& parametros, const OpcionesFiltro& opciones, const QString& comando,
                     QTextStream& err, FiltrosConsulta& filtros, QStringList* elegidas)
{
    if (!abrir(parametros, err))
        return false;
    QString error;
    bool valen = false;
    // A failure inside filtros is caught and its description kept; the handler returns 0, and
    // valen stays false, so it is reported like a filter that does not fit.
    Pasos([&](const AppError& e) {
        error = e.description;
        return 0;
    })([&] { valen = opciones.filtros(filtros, error, elegidas); });
    if (valen)
        return true;
    err << "ruvanto " << comando << ": " << error << Qt::endl;
    // abrir succeeded, so the run is closed before reporting the failure.
    cerrar();
    return false;
}

void cerrar()
{
    ModGlobal::FinalizarSistema();
}

int estadoFinal()
{
    return Prompts::errorShown() ? 1 : 0;
}
}  // namespace ComandosLote
