#pragma once
// Names of a seller's exchange files. The folder is the setting "QUVA_Vdor_" followed by
// the trimmed seller code, used as stored (no check is made that it exists).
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
// The results file "ClientesHH.txt" in a folder. The handheld's software may not keep
// the case of the name, so a file whose name differs only in case is the results file;
// when there is none, the name as the handheld should have written it.
QString ArchivoResultados(const QString& carpeta);
}  // namespace IntercambioArchivos
