// "Gerar Arquivo Remessa Bancária": checks the collection options, chooses the bank layout from the cash
// account's bank and the layout code, and writes the remittance file of the office's open receivables.
#pragma once

#include "framework/modules/PowerParam.h"
#include "framework/reports/DocumentoRelatorio.h"

#include <memory>

class TnActionList;
namespace Ncobranca
{
class TnArquivoTransacional;
class TnDestinoRem;
} // namespace Ncobranca
class TnClientDataSet;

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
    // Commits the run; then the file takes its name, and the closing messages and the report follow.
    void DepoisExecutareFecharTransacao() override;
    void npqPowerParamParamChange(TnpqPowerParam &sender, TnpqParamItem &item);

    bool EhCefSigcb() const;
    // False without an account; else whether a Caixa account's beneficiary code is not of 14 characters.
    bool VerificarCodigoCedenteSigcb() const;
    int PegarCodigoBancoConta() const;
    // The layout object for the bank and the layout code; EnException for a pair that has none.
    static std::unique_ptr<Ncobranca::TnDestinoRem> CriarLayout(int banco, int layout);
    QString NomeArquivoParametros() const;
    // The final file: the one typed, or for the layouts that name their files the folder and the bank's name
    // (written back into pCaminhoArquivo). The names read the account's last file number before this file's.
    QString SetarNomeArquivo();
    QString GerarNomeArquivoSicoob240() const;
    QString GerarNomeArquivoSicredi400() const;
    QString GerarNomeArquivoUnicred400() const;
    QString GerarNomeArquivoUniPrime400() const;
    void CarregarParametrosLayout();

    TKalvoDPGerarRemessa();
    ~TKalvoDPGerarRemessa() override;

  private:
    // "R400_" (Unicred) or "cb" (Uniprime), the account, its digit and file number as stored, "_0060_", today and the
    // file number again.
    QString NomeArquivoContaNumero(const QString &prefixo) const;
    void ConfigurarEspecieBesc();
    TnDocumentoRelatorio MontarRelatorio(TnClientDataSet &titulos);
    void ConfigurarNossoNumero();
    void ConfigurarLayout();
    // A layout chosen: who issues the boleto starts at the bank ("1", with the account's next nosso número proposed),
    // Banrisul's document type at "04" (no nosso número typed), and Bancoob/Sicoob 240 at "3".
    void ConfigurarComboEmissaoBoleto();
    void ConfigurarComboPostagemTitulos();
    void ConfigurarCampoDestinoArquivo();
    void ConfigurarNegativacaoDias();
    void ConfigurarProtestoBaixa();
    void ConfigurarDiaCobrancaMulta();
    bool FDeveCarregarParamsLayout = false;
    // The file of the run under way, put in place when its transaction commits, and the report of its titles.
    std::unique_ptr<Ncobranca::TnArquivoTransacional> FArquivo;
    int FTitulosArquivo = 0; // the titles FArquivo carries
    TnDocumentoRelatorio FRelatorio;
};
