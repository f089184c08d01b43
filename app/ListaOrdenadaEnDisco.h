#pragma once
// A voucher list written out in the order the window shows it after a query (by the
// main column, letter case ignored, equal texts keeping the order of the statement),
// without holding its rows: each row goes to a temporary file of its type code, and
// the files are read back one after another in the order of their codes.
#include <map>
#include <QString>
#include <QTemporaryFile>
#include <functional>
#include <memory>

class ListaOrdenadaEnDisco {
public:
    // clave: the row's main column; linea: the row as it will be written, one line.
    void agregar(const QString& clave, const QString& linea);
    // Hands every line, in order, to escribir.
    void volcar(const std::function<void(const QString& linea)>& escribir);

private:
    std::map<QString, std::unique_ptr<QTemporaryFile>> m_grupos;  // ordered by the folded code
};
