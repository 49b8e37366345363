// "Agenda Financeira": a month calendar of what the office has to receive and to pay, a day cell per date with the
// sums of the open receivable and payable instalments due that day. Choosing a sum lists its titles; the ticked
// ones are settled in a new transaction of the work area, prefilled with them.
#pragma once

#include "framework/core/Decimal.h"
#include "framework/data/ClientDataSet.h"
#include "framework/modules/JanelaProcesso.h"
#include "framework/modules/PowerParam.h"

#include <QDate>
#include <QMap>
#include <QStringList>
#include <QVariantList>
#include <QVector>

class QTimer;
class TnActionList;

class TnFprDPAgendaFinanceira : public TnDMPowerParam, public INnJanelaProcesso
{
    Q_OBJECT
  public:
    static constexpr int FTotColunas = 7;
    static void GerarPrincAction(TnActionList &list, int host);
    static QString PegarVerificaSelecao() { return QStringLiteral("CodigoEscrit"); }
    TnFprDPAgendaFinanceira();
    void DataModuleCreate() override;
    void DepoisConfigurar(QObject *form) override;
    void Executar() override;     // the agenda works through its window: nothing to run
    bool FormActivate() override; // back in the window: the calendar is read again (as F5)
    // The titles' columns share the grid's width.
    QList<QPair<QString, double>> ProporcoesColunas(const QString &grade) const override;

    // The calendar of the month of `mes`: its first cell (the Sunday on or before the first day) and the day
    // after its last cell; `linhas` week rows.
    static void DefinePeriodo(const QDate &mes, QDate &dataIni, QDate &dataFin, int &linhas);
    // The same by name: {first cell, day after the last, rows}.
    Q_INVOKABLE QVariantList Periodo(const QDate &mes) const;

    // The month shown and its grid.
    Q_PROPERTY(QDate dataMesAtual READ DataMesAtual)
    Q_PROPERTY(QDate dataIni READ DataIni)
    Q_PROPERTY(QDate dataFin READ DataFin)
    Q_PROPERTY(int totLinhas READ TotLinhas)
    Q_PROPERTY(int numListView READ NumListView)
    Q_PROPERTY(int idxListViewHoje READ IdxListViewHoje)
    Q_PROPERTY(int listViewComFoco READ ListViewComFoco)
    Q_PROPERTY(QDate dataSelecionada READ DataSelecionada)
    Q_PROPERTY(int tipoOperacao READ TipoOperacao)
    Q_PROPERTY(QString titulosBaixa READ TitulosBaixa)
    Q_PROPERTY(QString infoMes READ InfoMes)
    Q_PROPERTY(QString infoVencimento READ InfoVencimento)
    QDate DataMesAtual() const { return FDataMesAtual; }
    QDate DataIni() const { return FDataIni; }
    QDate DataFin() const { return FDataFin; }
    int TotLinhas() const { return FTotLinhas; }
    int NumListView() const { return FNumListView; }
    int IdxListViewHoje() const { return FIdxListViewHoje; }
    int ListViewComFoco() const { return FListViewComFoco; }
    QDate DataSelecionada() const { return FDataSelecionada; }
    int TipoOperacao() const { return FTipoOPeracao; }
    QString TitulosBaixa() const { return FTitulosBaixa; }
    QString InfoMes() const { return FInfoMes; }
    QString InfoVencimento() const { return FInfoVencimento; }
    // A day cell: its caption and its items ("A Receber 1.234,56", "A Pagar 10,00").
    Q_INVOKABLE QString CaptionCelula(int indice) const { return FCaptions.value(indice); }
    Q_INVOKABLE QStringList ItensCelula(int indice) const { return FItens.value(indice); }

    // The window's work, callable by name too.
    Q_INVOKABLE void CarregaCalendario();
    Q_INVOKABLE void MesAnterior();
    Q_INVOKABLE void MesProximo();
    Q_INVOKABLE void Atualizar();
    // The cursor entered day cell `indice` (0-based in the grid).
    Q_INVOKABLE void EntrarCelula(int indice);
    // The item `item` of the focused cell is chosen: its titles fill the grid, each ticked.
    Q_INVOKABLE void SelecionarItem(int item);
    // Enter on the focused cell: its first item, then the next one on every press.
    Q_INVOKABLE void EscolherItemSeguinte();
    // Ctrl+Left/Right/Up/Down: one cell over; out of the cells in use, the month before or after.
    Q_INVOKABLE void MoverFoco(int deltaColunas, int deltaLinhas);
    Q_INVOKABLE void AlternarBaixar(int linha);
    Q_INVOKABLE void MarcarTodos(bool marcar);
    Q_INVOKABLE void BaixarTitulos();
    // Today's caption with the time now (the window's timer).
    Q_INVOKABLE void AtualizarHora();

  private:
    void CarregaResumo(QMap<QDate, Decimal> &receber, QMap<QDate, Decimal> &pagar);
    void CarregaTitulosDoDia();
    void MontarCelulas();
    void RedesenharCelula(int indice); // its text again in the calendar's row
    void EsvaziarGrade();
    void Focar(int indice);
    int CodigoEscrit();
    QString TextoCelula(int indice) const;

    QDate FDataMesAtual, FDataIni, FDataFin, FDataSelecionada, FDataBaixa;
    int FTotLinhas = 0, FNumListView = 0, FIdxListViewHoje = -1, FListViewComFoco = -1;
    int FItemFoco = -1;       // the chosen item of the focused cell
    int FCelulaProposta = -1; // the cell the cursor goes to when the calendar is read again
    int FTipoOPeracao = 0;
    QString FTitulosBaixa, FInfoMes, FInfoVencimento;
    QVector<QString> FCaptions;
    QVector<QStringList> FItens;
    TnClientDataSet FCdsCalendario; // a row per week, a column per week day
    TnClientDataSet FCdsBaixar;     // titles of the chosen sum
    QTimer *FTimer = nullptr;
};
