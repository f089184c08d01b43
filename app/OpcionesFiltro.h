#pragma once
// The filter options of the batch commands and how they are set in the window:
//   --fecha-desde D --fecha-hasta D --vendedor-desde V --vendedor-hasta V
//   --cliente-desde C --cliente-hasta C --tipos FA,RE --orden 0..3
// An option left out leaves the window as it opened (the types selected at the last
// close, the first ordering option).
#include <QMap>
#include <QString>
#include <QStringList>
#include <optional>

class FrmQUVA;

struct OpcionesFiltro {
    QMap<QString, QString> campos;     // filter field's data-field name -> value
    std::optional<QStringList> tipos;  // voucher type codes; an empty list selects none
    std::optional<int> orden;

    // Takes the filter options out of args; every other word that is not an option
    // (the @-parameters) goes to resto. False, with the reason, on a bad option.
    bool leer(const QStringList& args, QStringList& resto, QString& error);
    // Sets the fields, the type selection and the ordering option of the window.
    // False, with the reason, when a type is not in the window's list.
    bool aplicar(FrmQUVA& ventana, QString& error) const;

    static QString uso();
};
