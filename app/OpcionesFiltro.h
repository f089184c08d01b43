#pragma once
// The filter options of the batch commands and how they are set in the window:
//   --fecha-desde D --fecha-hasta D --vendedor-desde V --vendedor-hasta V
//   --cliente-desde C --cliente-hasta C --tipos FA,RE --orden 0..3
// An option left out takes what the window would open with: no value, the types
// selected at the window's last close, the first ordering option.
#include <QMap>
#include <QString>
#include <QStringList>
#include <optional>

struct FiltrosConsulta;

struct OpcionesFiltro {
    QMap<QString, QString> campos;     // filter field's data-field name -> value
    std::optional<QStringList> tipos;  // voucher type codes; an empty list selects none
    std::optional<int> orden;

    // Takes the filter options out of args; every other word that is not an option
    // (the @-parameters) goes to resto. False, with the reason, on a bad option.
    bool leer(const QStringList& args, QStringList& resto, QString& error);
    // The trimmed value given for a filter field (its data-field name, any case).
    QString valor(const QString& dataField) const;
    // The query's filters, as the window reads them from its fields (the seller codes in
    // their four-character form, today when no first date is given). False, with the
    // reason, when a type is not a sales type or a date does not exist.
    // elegidas, when given, receives the type list's entries that are selected.
    bool filtros(FiltrosConsulta& f, QString& error, QStringList* elegidas = nullptr) const;

    static QString uso();
};
