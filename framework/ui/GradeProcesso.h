// Grids of the windows over in-memory record sets: the cell editors and a process's declared grid or tree.
#pragma once

#include "framework/modules/PowerParam.h"

#include <QPointer>
#include <QStyledItemDelegate>
#include <QWidget>
#include <functional>
#include <map>
#include <memory>

class QLabel;
class QTableView;
class QTreeWidget;
class TnDMClientDataSet;
class TnAjusteColunas;
class TnModeloDataSet;

// Cells typed with the editors of record forms: dates dd/mm/aaaa (F2 or Alt+Down opens the calendar), whole
// numbers, amounts with their comma, codes with digits only; a column with a lookup opens it with F2 or F3 and the
// key chosen comes into the cell.
class TnDelegadoCelula : public QStyledItemDelegate
{
    Q_OBJECT
  public:
    // The key chosen for the cell (row of the view, field), as text; empty when the choice was cancelled.
    using TnConsulta = std::function<QString(int linha, const QString &campo, QWidget *parent)>;
    TnDelegadoCelula(TnModeloDataSet &modelo, QObject *parent = nullptr);
    // `campos` are the fields with a lookup; `consulta` opens it.
    void SetConsulta(const QStringList &campos, TnConsulta consulta);
    bool TemConsulta(const QString &campo) const;

    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    void setEditorData(QWidget *editor, const QModelIndex &index) const override;
    void setModelData(QWidget *editor, QAbstractItemModel *model, const QModelIndex &index) const override;

  protected:
    bool eventFilter(QObject *obj, QEvent *event) override;

  private:
    TnModeloDataSet &FModelo;
    QStringList FCamposConsulta;
    TnConsulta FConsulta;
};

// One declared grid of a process (TnpqGradeDef): a table over its record set, or a tree when the grid links rows
// to their parents. Editable cells go to the grid's handler; Ins and Del add and remove rows where the grid allows;
// Enter on a row (or a double click) runs OnEscolher. Refusals are shown and the cell keeps the focus.
class TnGradeProcesso : public QWidget
{
    Q_OBJECT
  public:
    TnGradeProcesso(TnDMPowerParam &processo, const TnpqGradeDef &def, QWidget *parent = nullptr);
    // A grid without a process (a form's own table): Ins, Del, Enter and the keys handler are not offered.
    TnGradeProcesso(TnDMPowerParam *processo, const TnpqGradeDef &def, QWidget *parent = nullptr);
    ~TnGradeProcesso() override;

    const TnpqGradeDef &Def() const { return FDef; }
    QTableView *Tabela() const { return FTabela; }  // nullptr for a tree
    QTreeWidget *Arvore() const { return FArvore; } // nullptr for a table
    TnModeloDataSet *Modelo() const { return FModelo; }
    TnDelegadoCelula *Delegado() const { return FDelegado; }
    QLabel *Rodape() const { return FRodape; } // nullptr when the grid declares none
    // The row of the record set's view under the cursor; -1 when none.
    int LinhaAtual() const;
    void SetLinhaAtual(int linha);

    // Reads the record set again (after a run or a handler).
    void Recarregar();
    // The window sizes the columns itself: `ajustar` runs in place of the content or share widths, now and after
    // each reading of the rows.
    void SetAjusteColunas(std::function<void()> ajustar);
    void Incluir();
    bool Excluir();
    void Escolher();

  protected:
    bool eventFilter(QObject *obj, QEvent *event) override;

  private:
    void Erro(const EnException &e);
    void AvisarLinhaAtual(int linha);
    void MontarArvore();
    void AjustarColunas(bool somenteAlargar); // to their content, or to their shares of the width
    QString Consultar(int linha, const QString &campo, QWidget *parent);
    void IrACelulaPendente();

    QPointer<TnDMPowerParam> FProcesso;
    TnpqGradeDef FDef;
    QList<QPair<QString, double>> FProporcoes; // shares of the width by field (INnJanelaProcesso)
    std::function<void()> FAjusteProprio;      // the window's own sizing (SetAjusteColunas)
    QTableView *FTabela = nullptr;
    QTreeWidget *FArvore = nullptr;
    TnModeloDataSet *FModelo = nullptr;
    TnDelegadoCelula *FDelegado = nullptr;
    TnAjusteColunas *FAjuste = nullptr;    // child of the table
    std::function<void()> FCelulaPendente; // the cell asked for while a cell was handed over, not yet moved to
    QLabel *FStatus = nullptr;
    QLabel *FRodape = nullptr;
    std::map<QString, std::unique_ptr<TnDMClientDataSet>> FConsultas; // lookups opened, by field (upper case)
};
