#include "OpcionesFiltro.h"
#include "Controles.h"
#include "FiltrosConsulta.h"
#include "FrmQUVA.h"
#include <QLineEdit>
#include <QListWidget>
#include <QRadioButton>

namespace {
struct OpcionCampo {
    const char* opcion;
    const char* dataField;
};
const OpcionCampo OpcionesCampo[] = {
    {"--fecha-desde", "Fecha_desde"},       {"--fecha-hasta", "Fecha_Hasta"},
    {"--vendedor-desde", "VENDEDOR_DESDE"}, {"--vendedor-hasta", "VENDEDOR_Hasta"},
    {"--cliente-desde", "Cliente_DESDE"},   {"--cliente-hasta", "Cliente_Hasta"},
};
}  // namespace

QString OpcionesFiltro::uso()
{
    return QStringLiteral("filtros: --fecha-desde D --fecha-hasta D --vendedor-desde V --vendedor-hasta V "
                          "--cliente-desde C --cliente-hasta C --tipos FA,RE --orden 0..3");
}

bool OpcionesFiltro::leer(const QStringList& args, QStringList& resto, QString& error)
{
    for (int i = 0; i < args.size(); ++i) {
        const QString& palabra = args[i];
        if (!palabra.startsWith(QLatin1String("--"))) {
            resto.append(palabra);
            continue;
        }
        if (i + 1 >= args.size()) {
            error = QStringLiteral("falta el valor de ") + palabra;
            return false;
        }
        const QString valor = args[++i];
        bool conocida = false;
        for (const OpcionCampo& o : OpcionesCampo) {
            if (palabra == QLatin1String(o.opcion)) {
                campos[QString::fromLatin1(o.dataField)] = valor;
                conocida = true;
            }
        }
        if (conocida)
            continue;
        if (palabra == QLatin1String("--tipos")) {
            QStringList codigos;
            for (const QString& codigo : valor.split(QLatin1Char(','), Qt::SkipEmptyParts))
                codigos.append(codigo.trimmed());
            tipos = codigos;
        } else if (palabra == QLatin1String("--orden")) {
            bool esNumero = false;
            const int n = valor.toInt(&esNumero);
            if (!esNumero || n < 0 || n > 3) {
                error = QStringLiteral("--orden va de 0 a 3");
                return false;
            }
            orden = n;
        } else {
            error = QStringLiteral("opción desconocida ") + palabra;
            return false;
        }
    }
    return true;
}

bool OpcionesFiltro::aplicar(FrmQUVA& ventana, QString& error) const
{
    for (auto c = campos.cbegin(); c != campos.cend(); ++c)
        ventana.txtfields[Controles::IndiceCampo(c.key(), ventana.txtfields)]->setText(c.value());
    if (tipos) {
        QStringList faltan = *tipos;
        for (int i = 0; i < ventana.LstCpte->count(); ++i) {
            QListWidgetItem* entrada = ventana.LstCpte->item(i);
            const QString codigo = FiltrosConsulta::codigoDeEntrada(entrada->text());
            const bool elegido = tipos->contains(codigo, Qt::CaseInsensitive);
            entrada->setSelected(elegido);
            if (elegido)
                faltan.removeIf([&](const QString& t) { return t.compare(codigo, Qt::CaseInsensitive) == 0; });
        }
        if (!faltan.isEmpty()) {
            error = QStringLiteral("tipo de comprobante desconocido: ") + faltan.join(QLatin1Char(','));
            return false;
        }
    }
    if (orden)
        ventana.OptOrden[*orden]->setChecked(true);
    return true;
}
