#pragma once
// The single-byte code page of the exchange files: Windows-1252.
#include <QByteArray>
#include <QByteArrayView>
#include <QString>

namespace CodePage {
QByteArray toAnsi(const QString& text);    // a character it cannot hold becomes '?'
QString fromAnsi(QByteArrayView bytes);
// Text brought to a fixed width: left-aligned, blank-padded, cut; one byte per character.
QByteArray field(const QString& text, int width);
// The same written in place: exactly `width` bytes at `destino`.
void fieldInto(char* destino, const QString& text, int width);
}  // namespace CodePage
