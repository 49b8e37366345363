// NFS-e systems 69 and 98 (Caxias do Sul-RS): the ABRASF send chain with the city's own document (envioLote, one
// NFS-e/infNFSe per invoice with the blocks Id, prest, TomS, det per item, total and the additional information).
// Each invoice gets an access key made from a random nine-digit code; the keys are stored on the RPS complements
// (while they have no NFS-e number) when the lot is written. The signed lot goes inside enviarLoteNotas; the
// consultation is the city's status request.
#pragma once

#include "billing/nfse/core/KalvoDPGerarArqRPSAbrasfWS.h"

#include <QList>

class TKalvoDPGerarArqRPSRS0096 : public TKalvoDPGerarArqRPSAbrasfWS
{
    Q_OBJECT
  public:
    static void GerarPrincAction(TnActionList &list, int host);
    // The access key: state code, office CNPJ, "98", series padded to 3 with "0", the number in 9 digits, code.
    static QString ChaveAcesso(const QString &codigoEstado, const QString &cnpj, const QString &serie,
                               const QString &numero, const QString &codigo);
    QString InfAdic();

  protected:
    std::unique_ptr<TWsdlServico> CriarWsdlServicoEnviar() override;
    void InicializarVariaveis() override;
    QString PegarInscrMunicEscrit() override;
    void CriarTagRaiz() override;
    void CriarTagsInicio() override;
    void GerarRPS() override;
    void SetarValorTagQtdeRps() override {}
    QString PegarDataEmissao() override;
    void AntesDeGravarLote() override;
    QString ChamarAssinar(const QString &xml, const QString &certificado) override;
    QString AdicionarCabecalho(const QString &xml) override;
    void MontarRetorno(const QString &resposta, TRetornoWS &r) override;

  private:
    void GerarId(TnXmlNode inf);
    void GerarPrest(TnXmlNode inf);
    void GerarTomS(TnXmlNode inf);
    void GerarItens(TnXmlNode inf);
    QString Complem(const char *coluna) const;

    struct TnChave {
        QString Serie;
        int Numero = 0;
        QString Chave;
    };
    QList<TnChave> FChaves;
    QString FLocalTributacao;
    Decimal FTotalServicos, FTotalDescontos, FTotalBaseCalculo, FTotalISS, FTotalInss, FTotalIR, FTotalCofins,
        FTotalCsll, FTotalPis;
};
