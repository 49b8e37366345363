// "Gerar Recebimentos pelo Arquivo de Retorno Bancário": reads a bank return file, finds the titles it pays and
// posts their receipts.
#pragma once

#include "framework/modules/PowerParam.h"
#include "framework/reports/DocumentoRelatorio.h"

#include <memory>

class TnActionList;
namespace Ncobranca
{
class TnDestinoRem;
}

class TKalvoDPGerarRetorno : public TnDMPowerParam
{
    Q_OBJECT
  public:
    static void GerarPrincAction(TnActionList &list, int host);

    void DataModuleCreate() override;
    void Executar() override;
    // Commits the receipts; then the report of the file is offered.
    void DepoisExecutareFecharTransacao() override;
    void npqPowerParamParamChange(TnpqPowerParam &sender, TnpqParamItem &item);
    bool VerificarIntegracaoRecebimentos();
    // The reader of a return layout code; EnException for a code without one.
    std::unique_ptr<Ncobranca::TnDestinoRem> CriarLayout(int layout);
    // The tally's last line, telling the receipts an earlier run of the same file had written already.
    QString TextoConclusao(const TnResultadoExecucao &r) const override;

  private:
    TnDocumentoRelatorio FRelatorio; // of the run under way, offered once its receipts are committed
    int FJaGravados = 0;             // lines whose receipt an earlier run wrote
};
