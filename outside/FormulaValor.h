#pragma once
// One value met while a selection formula is evaluated on a row: Null, a logical
// value, a number, a text or a date (with its time of day when it has one).
#include <QDateTime>
#include <QString>
#include <QVariant>
#include <optional>

class FormulaValor {
public:
    enum class Tipo { Nulo, Logico, Numero, Texto, Fecha };
    // How two values compare; Nulo when either is Null, Incomparable when their
    // kinds cannot be compared (a text that reads as no date against a date...).
    enum class Orden { Menor, Igual, Mayor, Nulo, Incomparable };

    FormulaValor() = default;
    static FormulaValor logico(bool v);
    static FormulaValor numero(double v);
    static FormulaValor texto(const QString& v);
    static FormulaValor fecha(const QDate& v);
    // A column value as the result set gives it.
    static FormulaValor desdeColumna(const QVariant& v);

    Tipo tipo() const { return m_tipo; }
    bool esNulo() const { return m_tipo == Tipo::Nulo; }
    bool comoLogico() const { return m_logico; }
    QString comoTexto() const;  // numbers and dates as they read in a formula
    static QString nombreTipo(Tipo t);

    // Texts compare as codes: without their surrounding blanks and letter case, and
    // as whole numbers when both are all digits, so that a code stored right-aligned
    // ("   7") falls between the typed bounds "1" and "12". A date meets a date
    // without its time of day; a text meets a date or a number as what it reads as.
    static Orden comparar(const FormulaValor& a, const FormulaValor& b);
    // Whether the value is one of the comma-separated items of a text ("FA,RE"),
    // each compared as comparar() does: a logical value, Null when the value is Null,
    // nothing when the value is no text or number or the list is no text.
    static std::optional<FormulaValor> contenido(const FormulaValor& valor, const FormulaValor& lista);

private:
    Tipo m_tipo = Tipo::Nulo;
    bool m_logico = false;
    double m_numero = 0;
    QString m_texto;
    QDateTime m_fecha;
    bool m_conHora = false;
};
