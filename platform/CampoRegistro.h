#pragma once
// A field of a fixed-record layout: where it starts in the record and how wide it is,
// with the field's text read from and brought to that place in the single-byte code page.
#include "CodePage.h"
#include <QByteArray>
#include <QString>

struct CampoRegistro {
    int offset;
    int ancho;

    // The field's text as stored, untrimmed.
    QString leer(const QByteArray& registro) const
    {
        // The part of the field the record holds (none past its end), without a copy.
        const qsizetype desde = qMin<qsizetype>(offset, registro.size());
        return CodePage::fromAnsi(QByteArrayView(registro).sliced(desde, qMin<qsizetype>(ancho, registro.size() - desde)));
    }
    // The text left-aligned, blank-padded and cut at the field's width.
    QByteArray escribir(const QString& texto) const { return CodePage::field(texto, ancho); }
    // The same in its place of a record already as long as the layout.
    void escribirEn(QByteArray& registro, const QString& texto) const
    {
        CodePage::fieldInto(registro.data() + offset, texto, ancho);
    }
};
