/*
 * Builds a fixed toolbar from the Comandos table: one action per row, in table order, each named
 * by its command word and emitting comando(word) when triggered. Every later lookup, whether by
 * word (accion) or by enable property (habilitado, setHabilitado, setDiseno), goes back through
 * the table to find the action by that objectName, so the table and the actions must stay in step.
 * ManejarTecla matches a key against the same table and triggers the action only when it is
 * enabled. setStyleBar needs the buttons to exist, so the constructor calls it last.
 */
#include "UtilBrix.h"
#include <QAction>
#include <QApplication>
#include <QKeySequence>
#include <QPainter>
#include <QPainterPath>
#include <QStyle>
#include <QToolButton>

namespace {

// Which icon dibujar paints; Ninguno means the style's standard icon is used instead.
enum class Dibujo { Ninguno, Lupa, Impresora };

// One row per command; palabra is at once the action's objectName, the argument of comando() and
// the key for porPalabra.
struct Comando {
    const char* palabra;
    const char* titulo;
    const char* diseno;  // design-time setting
    // Each of the values 1..8 appears in exactly one row, so porPropiedad finds a single command.
    int propiedad;       // enable property
    int tecla;
    Qt::KeyboardModifiers modificadores;
    // Read only when dibujo is Ninguno; the SP_CustomBase rows paint their own icon.
    QStyle::StandardPixmap icono;
    Dibujo dibujo;  // drawn here where the style has no fitting icon
};

// In the order the bar shows them.
const Comando Comandos[] = {
    {"NUEVO", "Nuevo", "nuevoenabled", 7, Qt::Key_N, Qt::ControlModifier, QStyle::SP_FileIcon, Dibujo::Ninguno},
    {"BORRAR", "Borrar", "borrarenabled", 8, Qt::Key_Delete, Qt::ControlModifier, QStyle::SP_TrashIcon, Dibujo::Ninguno},
    {"GRABAR", "Grabar", "grabarenabled", 1, Qt::Key_F2, Qt::NoModifier, QStyle::SP_DialogSaveButton, Dibujo::Ninguno},
    {"PLANILLA", "Planilla", "planillaenabled", 2, Qt::Key_F4, Qt::NoModifier, QStyle::SP_FileDialogDetailedView,
     Dibujo::Ninguno},
    {"CONSULTAR", "Consultar", "consultaenabled", 5, Qt::Key_F3, Qt::NoModifier, QStyle::SP_CustomBase, Dibujo::Lupa},
    {"REPORTE", "Reporte", "reporteenabled", 3, Qt::Key_P, Qt::ControlModifier, QStyle::SP_CustomBase,
     Dibujo::Impresora},
    {"CERRAR", "Cerrar", "cerrarenabled", 6, Qt::Key_Q, Qt::ControlModifier, QStyle::SP_DialogCloseButton,
     Dibujo::Ninguno},
    {"CANCELAR", "Cancelar", "cancelarenabled", 4, Qt::Key_F5, Qt::NoModifier, QStyle::SP_DialogCancelButton,
     Dibujo::Ninguno},
};

// Any value other than Lupa paints the printer, so this must not be called with Ninguno; the
// constructor only calls it for rows that draw.
QIcon dibujar(Dibujo dibujo)
{
    QPixmap pixmap(32, 32);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    if (dibujo == Dibujo::Lupa) {
        p.setPen(QPen(QColor(40, 40, 40), 3));
        p.setBrush(QColor(200, 225, 255));
        p.drawEllipse(QRectF(4, 4, 16, 16));
        p.setPen(QPen(QColor(90, 60, 20), 5, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(19, 19), QPointF(28, 28));
    } else {
        p.setPen(QPen(QColor(40, 40, 40), 1.5));
        p.setBrush(Qt::white);
        p.drawRect(QRectF(9, 3, 14, 10));    // paper going in
        p.setBrush(QColor(120, 120, 130));
        p.drawRoundedRect(QRectF(3, 12, 26, 12), 2, 2);  // body
        p.setBrush(Qt::white);
        p.drawRect(QRectF(9, 20, 14, 9));    // printed sheet
        p.setPen(QPen(QColor(60, 60, 60), 1));
        p.drawLine(QPointF(11, 23), QPointF(21, 23));
        p.drawLine(QPointF(11, 26), QPointF(19, 26));
    }
    return QIcon(pixmap);
}

// Case-insensitive scan of the eight rows; nullptr for an unknown word.
const Comando* porPalabra(const QString& word)
{
    for (const Comando& c : Comandos) {
        if (word.compare(QLatin1String(c.palabra), Qt::CaseInsensitive) == 0)
            return &c;
    }
    return nullptr;
}

const Comando* porPropiedad(int property)
{
    for (const Comando& c : Comandos) {
        if (c.propiedad == property)
            return &c;
    }
    return nullptr;
}

}  // namespace

UtilBrix::UtilBrix(QWidget* parent) : QToolBar(parent)
{
    setMovable(false);
    setFloatable(false);
    for (const Comando& c : Comandos) {
        const QString word = QLatin1String(c.palabra);
        // The row's own painting when it has one, otherwise the current style's icon.
        const QIcon icon = c.dibujo == Dibujo::Ninguno ? style()->standardIcon(c.icono) : dibujar(c.dibujo);
        QAction* action = addAction(icon, QLatin1String(c.titulo));
        // The name accion looks the action up by later.
        action->setObjectName(word);
        // The key is handled by ManejarTecla (the window passes every key), so it is only shown here.
        const QKeySequence key(QKeyCombination(c.modificadores, Qt::Key(c.tecla)));
        // For example "Grabar (F2)" or "Reporte (Ctrl+P)", in the platform's own key notation.
        action->setToolTip(QStringLiteral("%1 (%2)").arg(QLatin1String(c.titulo), key.toString(QKeySequence::NativeText)));
        // The word is captured by value, so each action emits its own word.
        connect(action, &QAction::triggered, this, [this, word] { emit comando(word); });
    }
    // Applies the default style 1 now that every action has its button, since setStyleBar walks
    // those buttons.
    setStyleBar(m_style);
}

QStringList UtilBrix::comandos()
{
    // Same words in the same order as the table.
    return {QStringLiteral("NUEVO"), QStringLiteral("BORRAR"), QStringLiteral("GRABAR"), QStringLiteral("PLANILLA"),
            QStringLiteral("CONSULTAR"), QStringLiteral("REPORTE"), QStringLiteral("CERRAR"), QStringLiteral("CANCELAR")};
}

QAction* UtilBrix::accion(const QString& word) const
{
    const Comando* c = porPalabra(word);
    // Found by the table's uppercase spelling, so "grabar" still finds the action named "GRABAR".
    return c ? findChild<QAction*>(QLatin1String(c->palabra)) : nullptr;
}

void UtilBrix::setDiseno(const QString& setting, bool enabled)
{
    for (const Comando& c : Comandos) {
        // Matches each row whose setting name equals the text, in any case; the lookup cannot
        // return nullptr because the word comes from the table.
        if (setting.compare(QLatin1String(c.diseno), Qt::CaseInsensitive) == 0)
            accion(QLatin1String(c.palabra))->setEnabled(enabled);
    }
}

bool UtilBrix::habilitado(int property) const
{
    const Comando* c = porPropiedad(property);
    // An unknown property gives false without touching any action.
    return c && accion(QLatin1String(c->palabra))->isEnabled();
}

void UtilBrix::setHabilitado(int property, bool enabled)
{
    if (const Comando* c = porPropiedad(property))
        accion(QLatin1String(c->palabra))->setEnabled(enabled);
}

void UtilBrix::setStyleBar(double style)
{
    m_style = style;
    // Only exactly 0 or 2 are kept; 1.5 or -1 become 1. Style 0 shows captions with raised buttons
    // (autoRaise off), 2 icons only with flat buttons.
    const int shown = style == 0 || style == 2 ? static_cast<int>(style) : 1;
    setToolButtonStyle(shown == 2 ? Qt::ToolButtonIconOnly : Qt::ToolButtonTextUnderIcon);
    for (QAction* action : actions()) {
        // qobject_cast skips any widget that is not a tool button.
        if (auto* button = qobject_cast<QToolButton*>(widgetForAction(action)))
            button->setAutoRaise(shown != 0);
    }
}

bool UtilBrix::ManejarTecla(int keyCode, Qt::KeyboardModifiers modifiers)
{
    // Shift and the keypad do not change a command; Ctrl, Alt and Meta do.
    const Qt::KeyboardModifiers relevant = modifiers & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier);
    for (const Comando& c : Comandos) {
        if (c.tecla != keyCode || c.modificadores != relevant)
            continue;
        QAction* action = accion(QLatin1String(c.palabra));
        // A matching but disabled command reports the key as not handled.
        if (!action->isEnabled())
            return false;
        action->trigger();
        return true;
    }
    return false;
}
