/*
 * Shows the user why a save failed and tells the caller how to go on. A data conversion failure is
 * answered at once. Otherwise the first error on the database connection is matched against three
 * native codes, each with its own message, and any other case goes to the database object's own
 * error treatment.
 */
#include "TratarErrorGrabacion.h"
#include "DB_Dll.h"
#include "Prompts.h"

namespace {
constexpr long ConversionMotor = 1010;
constexpr long NuloNoPermitido = 515;
constexpr long ClaveDuplicada = 2627;

QString textoConversion(const QString& campo)
{
    return QStringLiteral("Verifique las siguientes opciones: \r\n\r\n"
                          "1) Ha ingresado letras donde debe ingresar numeros\r\n\r\n"
                          "2) Debe ingresar una fecha y el formato es incorrecto\r\n\r\n"
                          "En el campo: ")
        + campo;
}
}  // namespace

int TratarErrorGrabacion(const AppError& error, const QString& campo)
{
    // This check comes before the connection's errors are read, so a conversion failure never
    // reaches TratamientoErrores.
    if (error.number == ErrNum::DataConversion) {
        Prompts::MsgBox(textoConversion(campo), Vb::OKOnly | Vb::Critical, QStringLiteral("Error en conversion de datos"));
        return 0;
    }
    DB_Dll& db = DB_Dll::instance();
    // gCnn is checked for null before its errors are read, and only the first error in the
    // collection decides.
    if (db.gCnn && db.gCnn->errors().count() > 0) {
        ErrorCollection& errores = db.gCnn->errors();
        const ErrorItem primero = errores.item(0);
        const QString detalle = QStringLiteral("Descripcion del Error: ") + QString::number(primero.nativeError)
            + QStringLiteral(" - ") + primero.description;
        switch (primero.nativeError) {
        case ConversionMotor:
            Prompts::MsgBox(textoConversion(campo), Vb::OKOnly | Vb::Critical, QStringLiteral("Error en conversion de datos "));
            // The collection is emptied after each message, so the next failure is not matched
            // against this error.
            errores.clear();
            return 0;
        case NuloNoPermitido:
            Prompts::MsgBox(detalle, Vb::OKOnly | Vb::Critical, QStringLiteral("Error en conversion de datos - NULOS NO PERMITIDO"));
            errores.clear();
            return 0;
        case ClaveDuplicada:
            Prompts::MsgBox(detalle + QStringLiteral("\r\n\r\nLa grabacion se ha cancelado... Cambie el campo principal e intente grabar nuevamente"),
                            Vb::OKOnly | Vb::Critical, QStringLiteral("Clave Duplicada"));
            errores.clear();
            return 0;
        default:
            break;
        }
    }
    const int respuesta = db.TratamientoErrores(error, -1, QStringLiteral("Actualizar Datos"));
    return respuesta == Vb::Abort || respuesta == Vb::Retry || respuesta == Vb::Ignore ? respuesta : 0;
}
