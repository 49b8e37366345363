// The conversion of an office database from the old finance tables to the financial module's, in resumable steps.
#pragma once

#include "framework/modules/PowerParam.h"

#include <QList>
#include <QPointer>
#include <QStringList>
#include <memory>

class TnActionList;
class TnClientDataSet;
class TnDPDadosBancariosPessoaContaBanc;

class TKalvoDPConverterFinanceiro : public TnDMPowerParam
{
    Q_OBJECT
  public:
    TKalvoDPConverterFinanceiro();
    ~TKalvoDPConverterFinanceiro() override;

    static void GerarPrincAction(TnActionList &list, int host);
    void DataModuleCreate() override;
    void DepoisConfigurar(QObject *form) override;
    void Executar() override;

    // The checked list: the 13 items' captions and which are checked.
    static const QStringList &Itens();
    QList<int> ItensMarcados() const;
    Q_INVOKABLE QString Marcados() const;
    Q_INVOKABLE bool Convertido() const { return FConvertido; }
    // The last finished step as recorded in VERSAO row 'V' (0 when none).
    static int ProgressoGravado();
    // The map (cash account, office) -> person bank account made for it.
    TnClientDataSet &nCdsContaBancCX() { return *FContaBancCX; }

    static QString MsgJaConvertido()
    {
        return QString::fromUtf8("O processo de conversão já foi executado com sucesso.");
    }

  private:
    using TnTrabalho = std::function<void()>;
    void CarregarProgresso();
    void MarcarAte(int item);
    // Runs the step of progress number `numero` unless it is done: `antes` outside
    // any transaction (dialogs), then `trabalho` and the progress in one transaction.
    void Passo(int numero, const TnTrabalho &antes, const TnTrabalho &trabalho);

    void TransferirClientes();
    void ConferirClientes();
    void ConverterEscritorios();
    void EscolherEscritorios();
    void GerarContasBancarias();
    void AjustarPlanos();
    void AssociarPlanos();
    void PopularCfgFinanceiro();
    void CompletarDadosBancarios();
    void MigrarCheques();
    void Migrar(const char *tabela, const char *classe);
    void MigrarSaldos();
    void RenomearTabelas();

    // The office of a bank account, from the dialog's map; -1 when not found.
    int EscritorioDaConta(const QVariant &banco, const QVariant &agencia, const QVariant &conta,
                          const QVariant &digito) const;
    // Makes sure the dialog's map exists (a resumed run asks it again).
    void GarantirMapa();
    // The cash-account map for the cheques: rebuilt from the bank accounts when this run did not make it.
    void GarantirMapaCaixa();
    QVariant ContaBancariaDoEscritorio(int caixa, int escritorio);

    int FIdItemConversaoAtual = 1;
    int FIdUltimoItemConversaoExecutado = 0;
    bool FConvertido = false;
    bool FMapaCaixaDestaExecucao = false;
    QList<int> FMarcados;
    std::unique_ptr<TnClientDataSet> FContaBancCX;
    std::unique_ptr<TnDPDadosBancariosPessoaContaBanc> FDialogoContas;
    TnClientDataSet *FnContaEscrit = nullptr;
    QString FLog;
    bool FLogPendente = false; // written once the step's transaction committed
};
