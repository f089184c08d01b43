#pragma once
// A row of the voucher lists. Its cells and its key are kept in one text, so a list of
// 200,000 vouchers takes a fraction of the memory that separate texts would; a text
// whose every character is Latin-1, as nearly all are, takes one byte a character. A
// row of the pending list carries a tick; a row of the delivered list has none.
#include <QStringList>
#include <array>
#include <deque>
#include <memory>
#include <vector>

class FilaLista {
public:
    static constexpr int Columnas = 11;
    enum class Tilde : quint8 { Ninguna, Sin, Con };

    FilaLista(const QStringList& celdas, const QString& clave, Tilde tilde);
    FilaLista(const FilaLista& otra);
    FilaLista& operator=(const FilaLista& otra);
    FilaLista(FilaLista&&) noexcept = default;
    FilaLista& operator=(FilaLista&&) noexcept = default;
    ~FilaLista() = default;

    QString celda(int column) const;
    QString clave() const { return parte(Columnas); }
    // The key compared and hashed where it is kept, as a list finds its rows by key.
    bool esClave(QStringView clave) const;
    size_t hashClave() const;
    static size_t hashTexto(QStringView texto);
    Tilde tilde = Tilde::Ninguna;

    // The new order of the rows by the texts of a column, as a Spanish reader expects
    // them (a number column by value, a column of day-first dates by date, empty cells
    // first); rows with equal texts keep their order. The
    // answer holds, for each place, the row that goes there.
    static std::vector<int> ordenar(const std::deque<FilaLista>& filas, int columna, bool numerica,
                                    Qt::SortOrder orden);

private:
    QString parte(int i) const;

    // Where part i starts (in characters; i = Columnas + 1: the end), and the parts.
    qsizetype inicio(int i) const;
    const char* datos() const;
    qsizetype bytes() const;  // held in m_texto

    // Cells 0..10 and the key, one after another: Latin-1, or UTF-16 when m_ancho. A bare
    // block, without the header and end mark a QByteArray adds to each of 200,000 rows.
    std::unique_ptr<char[]> m_texto;
    bool m_ancho = false;
    // A row of more than 65,535 characters keeps its starts as 32-bit numbers ahead of its text.
    bool m_largo = false;
    std::array<quint16, Columnas + 2> m_inicio{};
};
