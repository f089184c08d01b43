#pragma once
// The tree lookup dialog "Consulta...": the rows of a statement (code, description,
// in code order) as a tree whose levels come from the length of the codes, with an
// optional check box per node, a search box that selects the first node whose code or
// description starts with the text, and F5 to query again by description. Accept
// returns the chosen node's code as stored in its table, or the checked nodes' codes.
#include <QDialog>
#include <QHash>
#include <QString>
#include <QVariant>
#include <functional>
#include <optional>

class QComboBox;
class QGroupBox;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;

class Lib_FrmCons3Tree : public QDialog {
    Q_OBJECT
public:
    explicit Lib_FrmCons3Tree(QWidget* parent = nullptr);
    ~Lib_FrmCons3Tree() override;

    // Set by the request before the dialog is shown.
    QString SQL;            // first column the code, second the description, ordered by code
    QString CampoDevuelto;  // "IDFAMILIA", "IDPOSICION" or "CODIGO": which table the codes belong to
    bool CheckBoxes = false;
    // Read back by the request.
    QVariant ValorDevuelto;
    std::optional<QVariantList> Valores;  // nullopt: released (after a cancel)

    void Mostrar();
    // Tests: as Lib_FrmCons3::setAlMostrarse.
    static void setAlMostrarse(std::function<void(Lib_FrmCons3Tree&)> hook);

    void Form_Load();
    void ArmarTreeVAutomatico();
    void CmdAceptar_Click();
    void CmdCancelar_Click();
    void CmdNueva_Click();
    void CmbSearch_Change();
    void CmbSearch_F5();
    void TreeV_NodeCheck(QTreeWidgetItem* nodo);

    // The code of a node: its key without the leading "A" (empty for the root).
    static QString codigo(const QTreeWidgetItem* nodo);
    QTreeWidgetItem* nodo(const QString& clave) const;  // by key; nullptr when none

    QTreeWidget* TreeV = nullptr;
    QComboBox* CmbSearch = nullptr;
    QGroupBox* Frame1 = nullptr;
    QPushButton* CmdAceptar = nullptr;
    QPushButton* CmdCancelar = nullptr;
    QPushButton* CmdNueva = nullptr;

    QString sqlActual() const { return m_sqlActual; }

public slots:
    void reject() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QTreeWidgetItem* agregarNodo(QTreeWidgetItem* padre, int posicion, const QString& clave, const QString& texto);
    // The column of the row whose trimmed column equals the value; nullopt when none.
    std::optional<QVariant> buscarEnTabla(const QString& tabla, const QString& columna, const QString& valor) const;

    QHash<QString, QTreeWidgetItem*> m_nodos;  // by key
    QString m_sqlActual;
    QString m_ordenSQL;
    bool m_buscado = false;  // a search has replaced the statement the dialog was given
};
