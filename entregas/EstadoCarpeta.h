#pragma once
// Whether a seller's exchange folder can serve the handheld: it must exist, be a folder
// and take new files (the exchange pair is written there, the results file read and
// removed). Checked when a folder is entered and whenever the folders are shown.
#include <QString>

namespace EstadoCarpeta {
// Empty when the folder is usable; otherwise what is wrong with it, as a sentence without
// its final stop, naming the folder: La carpeta "X" no existe.
QString Problema(const QString& carpeta);
}  // namespace EstadoCarpeta
