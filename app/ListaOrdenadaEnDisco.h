#pragma once
// A voucher list written out in the order the window shows it after a query (by the
// main column, letter case ignored, equal texts keeping the order of the statement),
// without holding its rows: each row goes to a temporary file of its type code, and
// the files are read back one after another in the order of their codes. Every write,
// flush and read is checked: a list never hands on fewer rows than it was given.
#include <map>
#include <QString>
#include <QTemporaryFile>
#include <functional>
#include <memory>

class ListaOrdenadaEnDisco {
public:
    // clave: the row's main column; linea: the row as it will be written, one line.
    // Throws AppError when the temporary file cannot be created or written.
    void agregar(const QString& clave, const QString& linea);
    // Every row given is on disk; throws AppError when a file cannot take the rest (a full disk).
    void terminar();
    // Hands every line, in order, to escribir, until it answers false (false is then the
    // result). Throws AppError when a file cannot be read back whole.
    bool volcar(const std::function<bool(const QString& linea)>& escribir);

private:
    struct Grupo {
        std::unique_ptr<QTemporaryFile> archivo;
        qint64 bytes = 0;  // written to it
    };
    std::map<QString, Grupo> m_grupos;  // ordered by the folded code
};
