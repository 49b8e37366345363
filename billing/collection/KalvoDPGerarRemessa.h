// "Gerar Arquivo Remessa Bancária": checks the collection options, chooses the bank layout from the cash
// account's bank and the layout code, and writes the remittance file of the office's open receivables.
#pragma once

#include "framework/modules/PowerParam.h"

#include <memory>

class TnActionList;
namespace Ncobranca
{
class TnDestinoRem;
}

class TKalvoDPGerarRemessa : public TnDMPowerParam
{
    Q_OBJECT
  public:
    static void GerarPrincAction(TnActionList &list, int host);

    void DataModuleCreate() override;
    void DepoisConfigurar(QObject *form) override;
    void ValidarDado() override;
    void AntesExecutareAbrirTransacao() override;
    void Executar() override;
    void npqPowerParamParamChange(TnpqPowerParam &sender, TnpqParamItem &item);

    bool EhCefSigcb() const;
    // False without an account; else whether a Caixa account's beneficiary code is not of 14 characters.
    bool VerificarCodigoCedenteSigcb() const;
    int PegarCodigoBancoConta() const;
    // The layout object for the bank and the layout code; EnException for a pair that has none.
    static std::unique_ptr<Ncobranca::TnDestinoRem> CriarLayout(int banco, int layout);
    QString NomeArquivoParametros() const;
    void CarregarParametrosLayout();

  private:
    void ConfigurarNossoNumero();
    void ConfigurarLayout();
    void ConfigurarNegativacaoDias();
    void ConfigurarProtestoBaixa();
    void ConfigurarDiaCobrancaMulta();
    bool FDeveCarregarParamsLayout = false;
};
