/*
 * Reads the sellers of v_ta_vendedores ordered by idvendedor, then each one's folder from the
 * setting under IntercambioArchivos::ClaveCarpeta(id). When the database reports AnticipaLecturas,
 * every setting statement is first sent ahead together. The ModGlobal::Cfg calls then run for each
 * seller as usual.
 */
#include "Vendedores.h"
#include "DB_Dll.h"
#include "IntercambioArchivos.h"
#include "ModGlobal.h"
#include "Recordset.h"
#include "Utiles.h"

namespace Vendedores {
QList<Vendedor> Leer()
{
    DB_Dll& db = DB_Dll::instance();
    QString sql = QStringLiteral("Select * from v_ta_vendedores order by idvendedor");
    Recordset rs;
    db.AbrirRecordset(sql, rs, nullptr, 0, 1, -1, true);
    QList<Vendedor> vendedores;
    // The loop has no bof test and ends at once at eof when the table is empty.
    for (; !rs.eof(); rs.moveNext()) {
        Vendedor v;
        v.id = Utiles::SinNuloTexto(rs.value(QStringLiteral("IdVendedor")));
        v.nombre = Utiles::SinNuloTexto(rs.value(QStringLiteral("Nombre")));
        vendedores.append(v);
    }
    db.CierraRecordset(rs);
    // Each seller's folder setting: through libpq all of them sent ahead in one pipeline.
    if (db.AnticipaLecturas()) {
        QStringList sentencias;
        for (const Vendedor& v : std::as_const(vendedores)) {
            QString clave;
            // SentenciaCfg fills clave, which is then passed as the statement's parameter.
            const QString sentencia = ModGlobal::SentenciaCfg(IntercambioArchivos::ClaveCarpeta(v.id), clave);
            sentencias << db.SentenciaEnviada(sentencia, {clave});
        }
        db.AnticiparLecturas(sentencias);
    }
    // Runs whether or not the reads were sent ahead, and fills every seller's folder.
    for (Vendedor& v : vendedores)
        v.carpeta = ModGlobal::Cfg(IntercambioArchivos::ClaveCarpeta(v.id));
    return vendedores;
}
}  // namespace Vendedores
