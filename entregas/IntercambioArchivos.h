#pragma once
// Names of a seller's exchange files. The folder is the setting "QUVA_Vdor_" followed by
// the trimmed seller code, used as stored; ProblemaCarpeta says whether it can be used.
#include <QString>

namespace IntercambioArchivos {
// The settings key of a seller's exchange folder.
QString ClaveCarpeta(const QString& Vendedor);
// Stores a seller's exchange folder under its key, as the grid of sellers does.
void GuardarCarpeta(const QString& Vendedor, const QString& carpeta);
// The customers file "CLIENTES.TXT" of the seller's folder.
QString NombreArchivo(const QString& Vendedor);
// The detail file "DETALLE.TXT" of the seller's folder.
QString NombreArchivoDet(const QString& Vendedor);
// The folder part of a full path, with its final separator.
QString Carpeta(const QString& archivo);
// Why exchange files cannot be written into carpeta (a folder as Carpeta gives it, that
// is as configured with a final separator), in Spanish; empty when they can. An empty
// setting (missing, or one that could not be read), a relative path, a folder that does
// not exist, a file in its place and a folder that cannot be written are refused, so
// that nothing is ever written where nobody chose.
QString ProblemaCarpeta(const QString& carpeta);
// The results file "ClientesHH.txt" in a folder. The handheld's software may not keep
// the case of the name, so a file whose name differs only in case is the results file;
// when there is none, the name as the handheld should have written it.
QString ArchivoResultados(const QString& carpeta);
}  // namespace IntercambioArchivos
