// NFS-e system 25 (the Digifred provider's ABRASF 2.00 service): the range cut into blocks (50 RPS, 3 in the
// municipality 4314902), each block an EnviarLoteRpsEnvio of its own with the lot version 2.00, every declaration and
// the lot signed, sent through the provider's RecepcionarLoteRps; an accepted block is consulted by
// TKalvoDPConsultarLoteRPSDigifred (the lot at once), which also keeps the NFS-e of the answer as a file.
#pragma once

#include "billing/nfse/cities_abrasf/KalvoDPConsultarLoteRpsDireto.h"
#include "billing/nfse/core/KalvoDPGerarArqRPSAbrasfWS.h"

class TKalvoDPGerarArqRPSDigifred : public TKalvoDPGerarArqRPSAbrasfWSLimiteRps
{
    Q_OBJECT
  public:
    static void GerarPrincAction(TnActionList &list, int host);
    std::unique_ptr<TWsdlServico> CriarWsdlServicoEnviar() override;
    void InicializarVariaveis() override;
    void CriarTagRaiz() override;
    void CriarTagsInicio() override;
    void CriarTagsLoteRps() override;
    void CriarTagsServico() override;
    void CriarTagsPrestador() override;
    void CriarTagsTomador() override;
    QString PegarTelefoneCliente() override { return QString(); }
    void GerarRPS() override;
    // The rate in percent, "00000.00" (5 % is 00005.00).
    QString PegarAliquotaStr() override;
    QString ChamarAssinar(const QString &xml, const QString &certificado) override;
    // "yyyy-MM-ddTHH:mm:ss".
    virtual QString FormatarData(const QDateTime &data) const;
    // ConstrucaoCivil (its ART), RegimeEspecialTributacao, OptanteSimplesNacional and IncentivoFiscal.
    virtual void CriarTagsFimRps();

  private:
    bool EscritorioTemCnpj() const;
};

// The Tomador of an ABRASF 2.00 declaration as Digifred and Goiânia write it: the taker's document with the
// registration "000000", name, address (`codigoMunicipio` the city's code of the taker's municipality), telephone
// and e-mail.
void CriarTomadorAbrasf200(TKalvoDPGerarArqRPSAbrasf &g, TnXmlNode declaracao, const QString &codigoMunicipio,
                           const QString &telefone);

class TKalvoDPConsultarLoteRPSDigifred : public TKalvoDPConsultarLoteRpsDireto
{
    Q_OBJECT
  public:
    static void GerarPrincAction(TnActionList &list, int host);
    QString MontarXMLConsultaLote() override;
    std::unique_ptr<TWsdlServico> PegarWsdlServicoConsultarLote() override;
    void LerRetornoConsultaLote(const QString &xml, TRetornoWS &r) override;
};
