#pragma once
// The usage of the program and of every batch command, answered before any application
// object exists, so that it needs no display.
#include <QStringList>
#include <optional>

class QTextStream;

namespace UsoRuvanto {
// The usage text, one line per way of starting the program.
QString texto();

// The first line names the program and its version, as GNU programs print it.
QString version();

// palabras: the words after the program's name, not those of the demo commands, which
// answer for their own options. "--help" or "-h" among them prints the usage to out, "--version" the version: 0.
// A word starting with "-" where the window takes only @-parameters prints the usage to
// err: 2; so does a first word that is neither a command nor an @-parameter ("comando
// desconocido"). Otherwise nullopt: the program goes on.
std::optional<int> atender(const QStringList& palabras, QTextStream& out, QTextStream& err);
}  // namespace UsoRuvanto
