/*
 * Shows the rows of a two-column statement (code, then description) as a tree in a modal dialog
 * and hands back the chosen code or a value looked up from it. ArmarTreeVAutomatico nests each row
 * by the length of its code. It keeps every node in m_nodos under the key "A" plus the code, and
 * the root "Consulta..." is keyed "A". Typing in the search box selects the first node whose code
 * or description starts with the text, F5 rebuilds the tree from a narrowed statement, and
 * checking a node checks three levels beneath it. Accept fills Valores (with check boxes) or
 * ValorDevuelto and hides the dialog, which ends Mostrar's modal loop; Cancel clears both.
 */
#include "Lib_FrmCons3Tree.h"
#include "DB_Dll.h"
#include "NuevaBusqueda.h"
#include "Pasos.h"
#include "Recordset.h"
#include "Utiles.h"
#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTimer>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>
#include <utility>

namespace {
// A function-local static, so the hook exists before first use and is shared by every dialog of
// this class.
std::function<void(Lib_FrmCons3Tree&)>& alMostrarse()
{
    static std::function<void(Lib_FrmCons3Tree&)> hook;
    return hook;
}

// Each node's key lives in this role of column 0; its text is only what the user sees.
constexpr int ClaveRol = Qt::UserRole;
constexpr long ClaveRepetida = 35602;  // the tree's "Key is not unique in collection"
constexpr int NivelesMarcados = 3;     // checking a node checks this many levels below it

QString clave(const QTreeWidgetItem* nodo) { return nodo->data(0, ClaveRol).toString(); }

// Sets the state on children, grandchildren and so on, counting niveles down and stopping at 0;
// nodo itself is left as it is.
void marcarDebajo(QTreeWidgetItem* nodo, Qt::CheckState estado, int niveles)
{
    if (niveles == 0)
        return;
    for (int i = 0; i < nodo->childCount(); ++i) {
        nodo->child(i)->setCheckState(0, estado);
        marcarDebajo(nodo->child(i), estado, niveles - 1);
    }
}

bool igual(const QString& a, const char* b) { return a.compare(QLatin1String(b), Qt::CaseInsensitive) == 0; }
}  // namespace

Lib_FrmCons3Tree::Lib_FrmCons3Tree(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("Lib_FrmCons3Tree"));
    setWindowTitle(QStringLiteral("Consulta..."));
    setModal(true);

    CmbSearch = new QComboBox(this);
    CmbSearch->setObjectName(QStringLiteral("CmbSearch_0"));
    CmbSearch->setEditable(true);
    CmbSearch->setInsertPolicy(QComboBox::NoInsert);
    CmbSearch->setToolTip(QStringLiteral("F5 realiza nueva busqueda"));
    CmbSearch->installEventFilter(this);
    CmbSearch->lineEdit()->installEventFilter(this);

    TreeV = new QTreeWidget(this);
    TreeV->setObjectName(QStringLiteral("TreeV"));
    TreeV->setHeaderHidden(true);
    TreeV->setRootIsDecorated(true);
    TreeV->setEditTriggers(QAbstractItemView::NoEditTriggers);
    TreeV->setSelectionMode(QAbstractItemView::SingleSelection);

    Frame1 = new QGroupBox(this);
    Frame1->setObjectName(QStringLiteral("Frame1"));
    auto* botones = new QHBoxLayout(Frame1);
    auto boton = [&](const char* nombre, const char* texto) {
        auto* b = new QPushButton(QString::fromUtf8(texto), Frame1);
        b->setObjectName(QString::fromLatin1(nombre));
        b->setAutoDefault(false);
        botones->addWidget(b);
        return b;
    };
    CmdAceptar = boton("CmdAceptar", "&Aceptar");
    CmdCancelar = boton("CmdCancelar", "&Cancelar");
    CmdNueva = boton("CmdNueva", "&Nueva Busqueda");

    // A fixed design: resizing the window changes nothing inside it.
    const int ancho = 420;
    // The search box spans the width less 8 pixels each side, the tree sits 4 pixels below it at
    // 300 high, and the buttons are centred 8 pixels under the tree.
    CmbSearch->setGeometry(8, 8, ancho - 16, CmbSearch->sizeHint().height());
    const int arbolArriba = CmbSearch->geometry().bottom() + 4;
    TreeV->setGeometry(8, arbolArriba, ancho - 16, 300);
    const QSize marco = Frame1->sizeHint();
    Frame1->setGeometry((ancho - marco.width()) / 2, TreeV->geometry().bottom() + 8, marco.width(), marco.height());
    resize(ancho, Frame1->geometry().bottom() + 8);

    connect(CmdAceptar, &QPushButton::clicked, this, &Lib_FrmCons3Tree::CmdAceptar_Click);
    connect(CmdCancelar, &QPushButton::clicked, this, &Lib_FrmCons3Tree::CmdCancelar_Click);
    connect(CmdNueva, &QPushButton::clicked, this, &Lib_FrmCons3Tree::CmdNueva_Click);
    // Both the typed text and a chosen entry run the same prefix search.
    connect(TreeV, &QTreeWidget::itemDoubleClicked, this, [this] { CmdAceptar_Click(); });
    // Only column 0 carries a check box, so changes to other columns are ignored.
    connect(TreeV, &QTreeWidget::itemChanged, this, [this](QTreeWidgetItem* nodo, int columna) {
        if (columna == 0)
            TreeV_NodeCheck(nodo);
    });
    connect(CmbSearch, &QComboBox::editTextChanged, this, &Lib_FrmCons3Tree::CmbSearch_Change);
    connect(CmbSearch, &QComboBox::textActivated, this, &Lib_FrmCons3Tree::CmbSearch_Change);
}

Lib_FrmCons3Tree::~Lib_FrmCons3Tree() = default;

void Lib_FrmCons3Tree::setAlMostrarse(std::function<void(Lib_FrmCons3Tree&)> hook) { alMostrarse() = std::move(hook); }

void Lib_FrmCons3Tree::Mostrar()
{
    Form_Load();
    if (alMostrarse()) {
        // Queued with a zero delay so the hook runs from inside exec's loop once the dialog is up;
        // a dialog the hook leaves visible is cancelled so exec returns.
        QTimer::singleShot(0, this, [this] {
            alMostrarse()(*this);
            if (isVisible())
                CmdCancelar_Click();
        });
    }
    exec();
}

void Lib_FrmCons3Tree::Form_Load()
{
    Pasos paso([](const AppError& e) { return Utiles::MostrarError(e, -1, QStringLiteral("FORM_LOAD")); });
    if (!paso([&] {
            // After an F5 search m_sqlActual already holds the narrowed statement, so only the
            // first load copies SQL into it.
            if (!m_buscado)
                m_sqlActual = SQL;
            // A fresh empty list, so Accept with check boxes appends to nothing left from an
            // earlier load.
            Valores = QVariantList();
            TreeV->clear();
            m_nodos.clear();
        }))
        return;
    paso([&] { ArmarTreeVAutomatico(); });
}

QTreeWidgetItem* Lib_FrmCons3Tree::agregarNodo(QTreeWidgetItem* padre, int posicion, const QString& claveNodo,
                                               const QString& texto)
{
    // Checked before the node is created, so a repeated code, or an empty one that gives the
    // root's key "A", throws error 35602 and adds nothing.
    if (m_nodos.contains(claveNodo))
        throw AppError(ClaveRepetida, QStringLiteral("Key is not unique in collection"), QStringLiteral("TreeV"));
    auto* nodo = new QTreeWidgetItem;
    nodo->setText(0, texto);
    nodo->setData(0, ClaveRol, claveNodo);
    if (CheckBoxes)
        nodo->setCheckState(0, Qt::Unchecked);
    {
        // Building the tree is no check by the user.
        const QSignalBlocker sinAvisos(TreeV);
        padre->insertChild(posicion, nodo);
    }
    // m_nodos is what the duplicate check and nodo() look keys up in.
    m_nodos.insert(claveNodo, nodo);
    return nodo;
}

void Lib_FrmCons3Tree::ArmarTreeVAutomatico()
{
    Pasos paso([](const AppError& e) { return Utiles::MostrarError(e, -1, QStringLiteral("ArmarTreeVAutomatico")); });
    QTreeWidgetItem* actual = nullptr;
    if (!paso([&] {
            TreeV->clear();
            m_nodos.clear();
            actual = agregarNodo(TreeV->invisibleRootItem(), 0, QStringLiteral("A"), QStringLiteral("Consulta..."));
            actual->setExpanded(true);
        }))
        return;

    QList<std::pair<QString, QString>> filas;
    if (!paso([&] {
            DB_Dll& db = DB_Dll::instance();
            Recordset rs;
            db.AbrirRecordset(SQL, rs, db.gCnn.get(), 2, 1, -1, true);
            // A result that is not open, or has no rows, leaves the tree with only the root.
            if (rs.state() == 0 || rs.eof())
                return;
            rs.moveFirst();
            rs.moveLast();
            rs.moveFirst();
            for (; !rs.eof(); rs.moveNext())
                filas.append({Utiles::SinNuloTexto(rs.field(0).value()), Utiles::SinNuloTexto(rs.field(1).value())});
            db.CierraRecordset(rs);
        }))
        return;

    // Codes nest by length. For rows 01, 0101, 0102 and 02, A01 (3 characters) goes under the root
    // "A" (1), and A0101 (5) goes under A01. A0102, the same length as A0101, goes in right after
    // it. A02 climbs to A01, the first node no longer than itself, and follows it under the root.
    for (const auto& [codigoFila, descripcion] : std::as_const(filas)) {
        const bool seguir = paso([&] {
            const QString claveFila = QStringLiteral("A") + codigoFila;
            const QString texto = codigoFila + QStringLiteral(" - ") + descripcion;
            // A shorter code climbs back up until it meets a node of its own length.
            while (claveFila.size() < clave(actual).size() && actual->parent())
                actual = actual->parent();
            if (claveFila.size() > clave(actual).size()) {
                actual = agregarNodo(actual, actual->childCount(), claveFila, texto);
            } else {
                QTreeWidgetItem* padre = actual->parent() ? actual->parent() : TreeV->invisibleRootItem();
                actual = agregarNodo(padre, padre->indexOfChild(actual) + 1, claveFila, texto);
            }
        });
        // A failed row, such as a repeated code, stops the build, so later rows are not added.
        if (!seguir)
            return;
    }
}

void Lib_FrmCons3Tree::TreeV_NodeCheck(QTreeWidgetItem* nodo)
{
    // Blocking signals stops each child's setCheckState from calling back in here. Only the node
    // the user clicked cascades, so a checked node checks three levels below it and a fourth level
    // keeps its state; parents are never updated.
    const QSignalBlocker sinAvisos(TreeV);
    marcarDebajo(nodo, nodo->checkState(0), NivelesMarcados);
}

void Lib_FrmCons3Tree::CmbSearch_Change()
{
    Pasos::omitir()([&] {
        const QString buscado = CmbSearch->currentText();
        // Walks the nodes depth first and stops at the first match. An empty box matches the first
        // row, since every text starts with "".
        for (QTreeWidgetItemIterator it(TreeV); *it; ++it) {
            const QString texto = (*it)->text(0);
            const int guion = texto.indexOf(QLatin1Char('-'));
            // The root "Consulta..." is no row.
            if (guion < 0)
                continue;
            // The text is split at its first hyphen, so "0101 - Tornillos" matches both "01" and
            // "torn".
            if (texto.left(guion).trimmed().startsWith(buscado, Qt::CaseInsensitive)
                || texto.mid(guion + 1).trimmed().startsWith(buscado, Qt::CaseInsensitive)) {
                TreeV->setCurrentItem(*it);
                TreeV->scrollToItem(*it);
                return;
            }
        }
    });
}

void Lib_FrmCons3Tree::CmbSearch_F5()
{
    Pasos::omitir()([&] {
        // The narrowed statement replaces SQL itself, so New Search afterwards rebuilds from it
        // and not from the first statement.
        SQL = NuevaBusqueda::arbol(SQL, m_sqlActual, m_ordenSQL, CmbSearch->currentText());
        CmbSearch->clearEditText();
        m_sqlActual = SQL;
        m_buscado = true;
        Form_Load();
    });
}

bool Lib_FrmCons3Tree::eventFilter(QObject* watched, QEvent* event)
{
    // The editable combo's key presses reach its line edit, so both are watched.
    if ((watched == CmbSearch || watched == CmbSearch->lineEdit()) && event->type() == QEvent::KeyPress) {
        switch (static_cast<QKeyEvent*>(event)->key()) {
        case Qt::Key_F5:
            CmbSearch_F5();
            return true;
        case Qt::Key_Down:
        case Qt::Key_Up:
        case Qt::Key_PageDown:
        case Qt::Key_PageUp:
            // The key is consumed, so the first arrow or page key only moves focus to the tree and
            // does not move its selection.
            TreeV->setFocus();
            return true;
        default:
            break;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void Lib_FrmCons3Tree::CmdNueva_Click()
{
    // Rebuilds from SQL as it stands, the narrowed statement after any F5 search; the search text
    // and Valores are left untouched.
    Pasos::omitir()([&] { ArmarTreeVAutomatico(); });
}

// Drops the leading "A" of the key; the root gives "".
QString Lib_FrmCons3Tree::codigo(const QTreeWidgetItem* nodo) { return clave(nodo).mid(1); }

QTreeWidgetItem* Lib_FrmCons3Tree::nodo(const QString& claveNodo) const { return m_nodos.value(claveNodo); }

std::optional<QVariant> Lib_FrmCons3Tree::buscarEnTabla(const QString& tabla, const QString& columna,
                                                       const QString& valor) const
{
    DB_Dll& db = DB_Dll::instance();
    Recordset rs;
    std::optional<QVariant> hallado;
    // nullopt when the value is not found; the recordset is closed in either case.
    if (db.ExisteEnTabla(tabla, valor, columna, &rs, 8, QString()))
        hallado = Utiles::SinNulo(rs.value(columna));
    db.CierraRecordset(rs);
    return hallado;
}

void Lib_FrmCons3Tree::CmdAceptar_Click()
{
    Pasos paso([](const AppError& e) { return Utiles::MostrarError(e, -1, QStringLiteral("HScroll1_Change")); });
    if (CheckBoxes) {
        for (QTreeWidgetItemIterator it(TreeV, QTreeWidgetItemIterator::Checked); *it; ++it) {
            const QString c = codigo(*it);
            // The root only gathers the rows; it has no code to return.
            if (clave(*it) == QLatin1String("A") && !(*it)->parent())
                continue;
            const bool seguir = paso([&] {
                // Cancel leaves Valores released, so it is recreated before the first append.
                if (!Valores)
                    Valores = QVariantList();
                // Any CampoDevuelto other than these three adds nothing for a checked node.
                if (igual(CampoDevuelto, "IDFAMILIA") || igual(CampoDevuelto, "CODIGO")) {
                    Valores->append(c.trimmed());
                } else if (igual(CampoDevuelto, "IDPOSICION")) {
                    const auto posicion = buscarEnTabla(QStringLiteral("MA_POSICIONES"), QStringLiteral("IDPOSICION"), c);
                    if (posicion)
                        Valores->append(*posicion);
                }
            });
            // A failed lookup returns before hide, so the dialog stays open.
            if (!seguir)
                return;
        }
    } else if (QTreeWidgetItem* elegido = TreeV->currentItem(); elegido && elegido->isSelected()) {
        const QString c = codigo(elegido);
        if (!paso([&] {
                QString tabla;
                if (igual(CampoDevuelto, "IDFAMILIA"))
                    tabla = QStringLiteral("V_TA_FAMILIAS");
                else if (igual(CampoDevuelto, "IDPOSICION"))
                    tabla = QStringLiteral("MA_POSICIONES");
                else if (igual(CampoDevuelto, "CODIGO"))
                    tabla = QStringLiteral("TA_CCOSTO");
                // With an unknown CampoDevuelto, ValorDevuelto keeps its earlier value; a code not
                // found in the table gives an empty string.
                if (!tabla.isEmpty())
                    ValorDevuelto = buscarEnTabla(tabla, CampoDevuelto.toUpper(), c).value_or(QString());
            }))
            return;
    }
    paso([&] { hide(); });
}

void Lib_FrmCons3Tree::CmdCancelar_Click()
{
    // Valores becomes nullopt, unlike the empty list after a load, so the request can tell a
    // cancel apart from an accept with nothing checked.
    Pasos::omitir()([&] {
        ValorDevuelto = QVariant();
        Valores.reset();
        hide();
    });
}

// Escape and the close box go through the same cancel path, so they clear the returned values and
// hide the dialog.
void Lib_FrmCons3Tree::reject() { CmdCancelar_Click(); }
