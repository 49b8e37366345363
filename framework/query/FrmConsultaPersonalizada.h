// The window of the custom-query builder: the catalogue by group, the links the query allows, columns, conditions,
// the rows found and their export.
#pragma once

#include "framework/query/ConsultaPersonalizada.h"

#include <QDialog>
#include <QPointer>

class QLabel;
class QListWidget;
class QPushButton;
class QTableView;
class QTableWidget;
class QTreeWidget;
class TnModeloDataSet;

class TnFrmConsultaPersonalizada : public QDialog
{
    Q_OBJECT
  public:
    // Configures the process (its module fills the catalogue) and shows its query. The window does not own it.
    explicit TnFrmConsultaPersonalizada(TnDPConfiguradorConsultaPersonalizada &processo, QWidget *parent = nullptr);
    ~TnFrmConsultaPersonalizada() override;

    QTreeWidget *Entidades() const { return FEntidades; }
    QListWidget *Ligacoes() const { return FLigacoes; }
    QListWidget *Colunas() const { return FColunas; }
    QTableWidget *Condicoes() const { return FCondicoes; }
    QTableView *Grade() const { return FGrade; }

    // What the buttons do.
    bool IniciarConsulta(const QString &classe); // the entity of the catalogue becomes the main one
    void MarcarLigacao(int linha, bool marcada);
    void MarcarColuna(int linha, bool marcada);
    void AdicionarCondicao();
    TnResultadoExecucao Executar();
    void MostrarSQL();
    void Exportar(const QString &arquivo = QString()); // asks where when empty

  private:
    void MontarNavegacao();
    void AtualizarLigacoes();
    void AtualizarColunas();
    void TomarCondicoes();
    void AtualizarCondicoesCampos();

    QPointer<TnDPConfiguradorConsultaPersonalizada> FProcesso;
    QTreeWidget *FEntidades;
    QListWidget *FLigacoes;
    QListWidget *FColunas;
    QTableWidget *FCondicoes;
    QTableView *FGrade;
    QLabel *FTotal;
    QPushButton *FExportar;
    TnModeloDataSet *FModelo = nullptr;
    QList<TJoinTable> FLinks; // as listed
    bool FAtualizando = false;
};
