/*
 * Puts system and runtime error texts into Spanish. descripcion looks a runtime error number up in
 * a fixed table. enEspanol replaces every English C-library message found in a text with its
 * Spanish wording, using a list sorted once by length so that longer messages are replaced before
 * shorter ones they contain.
 */
#include "TextosError.h"
#include <QHash>
#include <QList>
#include <QPair>
#include <algorithm>

namespace TextosError {
namespace {
// One C-library message and its Spanish wording, both as UTF-8 literals.
struct Par {
    const char* ingles;
    const char* espanol;
};

// The C library's messages (strerror) as Qt passes them on in errorString().
constexpr Par kSistema[] = {
    {"Operation not permitted", "Operación no permitida"},
    {"No such file or directory", "No existe el archivo o la carpeta"},
    {"Input/output error", "Error de entrada/salida"},
    {"No such device or address", "No existe el dispositivo o la dirección"},
    {"Bad file descriptor", "Descriptor de archivo incorrecto"},
    {"Resource temporarily unavailable", "Recurso no disponible temporalmente"},
    {"Cannot allocate memory", "No se puede asignar memoria"},
    {"Permission denied", "Permiso denegado"},
    {"Device or resource busy", "Dispositivo o recurso ocupado"},
    {"File exists", "El archivo ya existe"},
    {"Invalid cross-device link", "Enlace entre dispositivos no válido"},
    {"No such device", "No existe el dispositivo"},
    {"Not a directory", "No es una carpeta"},
    {"Is a directory", "Es una carpeta"},
    {"Invalid argument", "Argumento no válido"},
    {"Too many open files in system", "Demasiados archivos abiertos en el sistema"},
    {"Too many open files", "Demasiados archivos abiertos"},
    {"Text file busy", "Archivo de texto ocupado"},
    {"File too large", "Archivo demasiado grande"},
    {"No space left on device", "No queda espacio en el dispositivo"},
    {"Illegal seek", "Búsqueda no válida"},
    {"Read-only file system", "Sistema de archivos de solo lectura"},
    {"Too many links", "Demasiados enlaces"},
    {"Broken pipe", "Tubería rota"},
    {"File name too long", "Nombre de archivo demasiado largo"},
    {"Directory not empty", "La carpeta no está vacía"},
    {"Too many levels of symbolic links", "Demasiados niveles de enlaces simbólicos"},
    {"Stale file handle", "Identificador de archivo obsoleto"},
    {"Disk quota exceeded", "Cuota de disco superada"},
    {"Operation not supported", "Operación no admitida"},
    {"Connection refused", "Conexión rechazada"},
    {"Connection timed out", "Se agotó el tiempo de conexión"},
    {"Interrupted system call", "Llamada al sistema interrumpida"},
    {"Unknown error", "Error desconocido"},
};

// VB's runtime error numbers as its Spanish runtime describes them.
constexpr QPair<long, const char*> kEjecucion[] = {
    {5, "Llamada a procedimiento o argumento no válido"},
    {6, "Desbordamiento"},
    {7, "Memoria insuficiente"},
    {9, "El subíndice está fuera del intervalo"},
    {11, "División por cero"},
    {13, "No coinciden los tipos"},
    {52, "Nombre o número de archivo incorrecto"},
    {53, "No se ha encontrado el archivo"},
    {54, "Modo de archivo incorrecto"},
    {55, "El archivo ya está abierto"},
    {57, "Error de E/S en dispositivo"},
    {58, "El archivo ya existe"},
    {59, "Longitud de registro incorrecta"},
    {61, "Disco lleno"},
    {62, "La entrada sobrepasa el final del archivo"},
    {63, "Número de registro incorrecto"},
    {67, "Demasiados archivos"},
    {68, "Dispositivo no disponible"},
    {70, "Permiso denegado"},
    {71, "Disco no preparado"},
    {74, "No se puede cambiar el nombre con una unidad de disco diferente"},
    {75, "Error de acceso a la ruta o el archivo"},
    {76, "No se ha encontrado la ruta de acceso"},
    {91, "Variable de tipo Object o de bloque With no establecida"},
    {94, "Uso no válido de Null"},
    {440, "Error de automatización"},
};

// Longest first, so that "No such device or address" is not read as "No such device".
const QList<QPair<QString, QString>>& sistema()
{
    // Built on the first call only; C++ makes the initialization of a function-local static run
    // once even with several threads.
    static const QList<QPair<QString, QString>> pares = [] {
        QList<QPair<QString, QString>> p;
        for (const Par& par : kSistema)
            p.append({QString::fromUtf8(par.ingles), QString::fromUtf8(par.espanol)});
        // Sorts by English length, longest first; stable_sort keeps the table order among messages
        // of equal length. For example, "No such device or address" (25 characters) comes before
        // "No such device" (14), and "Too many open files in system" before "Too many open files".
        std::stable_sort(p.begin(), p.end(), [](const auto& a, const auto& b) { return a.first.size() > b.first.size(); });
        return p;
    }();
    return pares;
}
}  // namespace

QString descripcion(long numero)
{
    // Linear search over the table; the first entry with that number gives the text.
    for (const auto& [n, texto] : kEjecucion)
        if (n == numero)
            return QString::fromUtf8(texto);
    // A number missing from the table, such as 3, gives an empty string, not a generic text.
    return {};
}

QString enEspanol(const QString& texto)
{
    QString resultado = texto;
    // Each message is looked for in the text as already rewritten, so once "No such device or
    // address" has become Spanish, "No such device" no longer finds a match inside it. replace()
    // rewrites every occurrence, not only the first one.
    for (const auto& [ingles, espanol] : sistema())
        if (resultado.contains(ingles))
            resultado.replace(ingles, espanol);
    // A text with no known message comes back unchanged.
    return resultado;
}
}  // namespace TextosError
