// The detail of one account line of a transaction: account, currency and quote, value, interest, fine, discount,
// fee, change, history and complement, and the title the line settles; and the launcher the editor opens it with.
#pragma once

#include "framework/core/Decimal.h"
#include "framework/modules/PowerParam.h"

#include <QDate>
#include <memory>

class TnActionList;
class TTransacao;
class TConta;

class TnFprDPTransacaoDetalhamento : public TnDMPowerParam
{
    Q_OBJECT
  public:
    static void GerarPrincAction(TnActionList &list, int host);
    void DataModuleCreate() override;
    void AntesConfigurar(QObject *form) override;
    void DepoisConfigurar(QObject *form) override;
    void ValidarDado() override;
    // Checks the panel, writes it to the line and closes the window.
    void Executar() override;

    // The line the dialog ended on (the launcher copies its charges back).
    TConta *Conta() const { return FConta; }

  private:
    void LimparCampos();
    void MostrarTitulo();
    void MostrarConta();
    void AplicarHabilitacao();
    void RecalcularTotal();
    void RegraDataTroco();
    void AlterarConta();
    void AlterarHistorico();
    void MostrarDescricaoHistorico();
    void SincronizarComplementoDestino();
    // The value may not exceed the title's balance: a billing receipt takes the excess as change.
    void ValidarSaldoTitulo(bool excecaoLocacao);
    void LerPainel();
    void Aplicar();
    bool EhRecebimentoFaturamento() const;

    std::shared_ptr<TTransacao> FTransacao;
    TConta *FConta = nullptr;
    int FTipoChamada = 0;
    bool FTemTitulo = false;
    // The working copy of the panel.
    int FCodigoConta = 0;
    int FCodigoMoeda = 0;
    Decimal FValorCotacao;
    Decimal FValorConta, FJuroConta, FMultaConta, FTrocoConta, FDescontoConta, FTarifaConta, FValorTotal;
    QDate FDataDevTroco;
    int FCodigoHistorico = 0;
    QString FObservacao;
    QString FDescrConta, FDescrMoeda;
    int FModalidadeConta = 0;
};

// Opens the detail of `conta` (call type of TTipoChamada) with `data` as its operation date, modally; answers the
// date as the person left it. The line keeps what the dialog wrote into it.
QDate AbrirDetalhamento(TConta &conta, int tipoChamada, const QDate &data);
// The same detail run without a window, `valores` ("alias=value") typed and left in it as a person types them:
// each amount is checked as the window checks it, and a refusal is thrown (EnException) with the detail's
// message, the line left as it was.
void DetalharSemJanela(TConta &conta, int tipoChamada, const QDate &data, const QStringList &valores);

// The read-only title list of class `classe`, modally (1000 x 700); it reads the transaction open in the model. The
// lists of the rental, sale, incorporation and billing integrations.
void AbrirListaTitulos(const QString &classe);
void AbrirTitulosLocacao();
void AbrirTitulosVenda();
void AbrirTitulosIncorporacao();
void AbrirTitulosFatCR();
void AbrirTitulosFatNF();

// A date inside the period of the running selection (DataAcerto_MAIORIGUAL to DataAcerto_MENORIGUAL); throws
// EnField on `campo` otherwise. A bound left open does not limit.
void ValidarLancamentoPeriodoDentroSelecionado(const QDate &data, const QString &campo);
