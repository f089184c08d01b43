#pragma once
// The routines that other parts of the program plug into the main window. Each is
// empty until its part is installed in predeterminados(); the window then behaves as
// written beside it. Tests may replace them on a window after it is built.
#include "AppError.h"
#include <QString>
#include <functional>
#include <memory>

class EscritorIntercambio;
class FrmQUVA;

struct ComplementosQUVA {
    // Load step 2: the shared lookup request takes the database object's connection
    // string. Empty: nothing.
    std::function<void(const QString& connString)> prepararBusqueda;
    // The exchange-file writer of one generation run ("1: &Generar Informacion >>>").
    // Empty: the button says that the routine is not available.
    std::function<std::unique_ptr<EscritorIntercambio>(FrmQUVA&)> escritorIntercambio;
    // The handhelds' results import ("3: <<< Obtener Información de la Palm").
    // Empty: the button says that the routine is not available.
    std::function<void(FrmQUVA&)> cargarNovedades;
    // Run once when the window has been built: the editing of the sellers' grid.
    std::function<void(FrmQUVA&)> prepararGrilla;
    // The lookup of a filter field whose tag is not "fecha": returns the value chosen
    // (empty when none). Empty: CONSULTAR does nothing on those fields.
    std::function<QString(FrmQUVA&, const QString& tag)> consultarTabla;
    // Explains a failure while deliveries are saved and answers 3, 4 or 5 (or 0).
    // Empty: the database object's error treatment with the routine "Actualizar Datos".
    std::function<int(const AppError& error, const QString& campo)> tratarErrorGrabacion;

    // The routines installed in this program.
    static ComplementosQUVA predeterminados();
};
