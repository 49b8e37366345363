// The search of transactions by the title they settled: receivables and cash-sale invoices of billing, payable
// instalments, or the cash accounts a movement moved. The titles found are listed with their transactions under
// each; the chosen transaction opens in the editor of the work area.
#pragma once

#include "framework/data/ClientDataSet.h"
#include "framework/modules/PowerParam.h"

class TnActionList;

class TnFprDPPesquisaTransacaoTitulo : public TnDMPowerParamTab
{
    Q_OBJECT
  public:
    static void GerarPrincAction(TnActionList &list, int host);
    static QString PegarVerificaSelecao();
    void DataModuleCreate() override;
    // A transaction code opens it at once; otherwise the titles and transactions found are listed.
    void ValidarDado() override;
    void Executar() override;
    // "Selecionar" (Ctrl+Enter, double click): the transaction row `linha` of the title under the cursor opens in
    // the work area's editor.
    Q_INVOKABLE void Selecionar(int linha);

    TnClientDataSet &CdsTitulos() { return FCdsMaster; }
    // The transactions of the title under the cursor.
    TnClientDataSet &CdsTransacoes() { return FCdsDetail; }

  private:
    struct Transacao {
        int Tipo = 0;
        QString Documento;
        int CodigoAcerto = 0;
        QDate DataAcerto;
        int TipoAcerto = 0;
        int FinalidadeAcerto = 0;
        QVariant ValorAcerto;
    };
    void Pesquisar();
    void MostrarTransacoes(int linhaTitulo);
    void AbrirTransacao(int codigo, int finalidade, const QDate &data);

    TnClientDataSet FCdsMaster;
    TnClientDataSet FCdsDetail;
    QList<Transacao> FTransacoes;
    int FLinhaTitulo = -1;
    int FLinhaTransacao = 0; // the transaction row under the cursor
};
