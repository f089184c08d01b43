#pragma once
// A row of the voucher lists. Its cells and its key are kept in one text, so a list of
// 200,000 vouchers takes a fraction of the memory that separate texts would; a text
// whose every character is Latin-1, as nearly all are, takes one byte a character. A
// row of the pending list carries a tick; a row of the delivered list has none.
#include <QByteArray>
#include <QStringList>
#include <array>
#include <deque>
#include <vector>

class FilaLista {
public:
    static constexpr int Columnas = 11;
    enum class Tilde : quint8 { Ninguna, Sin, Con };

    FilaLista(const QStringList& celdas, const QString& clave, Tilde tilde);

    QString celda(int column) const;
    QString clave() const { return parte(Columnas); }
    Tilde tilde = Tilde::Ninguna;

    // The new order of the rows by the texts of a column, as a Spanish reader expects
    // them (a number column by value, a column of day-first dates by date, empty cells
    // first); rows with equal texts keep their order. The
    // answer holds, for each place, the row that goes there.
    static std::vector<int> ordenar(const std::deque<FilaLista>& filas, int columna, bool numerica,
                                    Qt::SortOrder orden);

private:
    QString parte(int i) const;

    QByteArray m_texto;  // cells 0..10 and the key, one after another: Latin-1, or UTF-16 when m_ancho
    bool m_ancho = false;
    std::array<quint32, Columnas + 2> m_inicio{};  // where each part starts (in characters); the last: the end
};
