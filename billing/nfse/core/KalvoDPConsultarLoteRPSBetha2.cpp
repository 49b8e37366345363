// The ABRASF 2.0x lot-answer reader and the version-2 lot consultation of system 82.
#include "billing/nfse/core/KalvoDPConsultarLoteRPSBetha2.h"

#include "billing/nfse/core/KalvoDPConsultarLoteRPS.h"
#include "billing/nfse/core/KalvoWSDLBethaVersao2.h"
#include "framework/core/Literal.h"
#include "framework/nfse/CfgNfse.h"
#include "framework/nfse/UtilNFSE.h"

// Consults a version-2 lot with one request and reads the answer through
// TConsultadorLoteRPSBetha2. LerNfse fills the last entry of the result's list, so an entry must
// have been appended before it is called. It takes values from direct children only, which keeps
// the invoice's Numero apart from the one in the nested RPS identification. The consultation then
// passes the finished result to TratarRetornoWSAtualizarRPS.
void TConsultadorLoteRPSBetha2::LerNfse(const TnXmlNode &inf, TRetornoWS &r)
{
    TNFSeGerada &n = r.Nfse.last();
    n.Status = L("1");
    n.NumeroNfse = inf.PrimeiroFilho(L("Numero")).Texto().trimmed();
    n.CodigoVerificacao = inf.PrimeiroFilho(L("CodigoVerificacao")).Texto().trimmed();
    n.DataEmissao = TKalvoDPConsultarLoteRPS::TransformarDate(inf.PrimeiroFilho(L("DataEmissao")).Texto());
    const TnXmlNode rps = inf.PrimeiroFilho(L("DeclaracaoPrestacaoServico"))
                              .PrimeiroFilho(L("InfDeclaracaoPrestacaoServico"))
                              .PrimeiroFilho(L("Rps"))
                              .PrimeiroFilho(L("IdentificacaoRps"));
    n.NumeroRps = rps.PrimeiroFilho(L("Numero")).Texto().trimmed();
    n.SerieRps = rps.PrimeiroFilho(L("Serie")).Texto().trimmed();
}

void TKalvoDPConsultarLoteRPS::ConsultarLoteRPSBethaVersao2()
{
    // The log name, the request and the reader below all use members such as the lot number and
    // protocol, so the data must be loaded before any of them is built.
    PegarDadosConsulta();
    const auto cfg = PegarCfgNfsePorEscrit(FParCodigoEscrit);
    TnWsdlServicoParams p;
    p.Url = cfg->ExtrairURLDaCfgNfse(L("URLConsulta"), true);
    p.Descricao = L("Consultar_Lote_%1").arg(FParNumeroLoteRPS);
    p.PastaLog = FParPastaDestino;
    p.MostrarExceptionPadrao = false;
    p.Certificado = PegarCert();
    p.Homologacao = cfg->Homologacao();
    p.Segredos = cfg->Segredos();
    TWsdlServicoBethaVersao2Consultar servico(p);
    auto e = [](const QString &t) { return nXml::ConverterXMLParaTexto(t); };
    // The values are escaped because they are placed into XML text, and they are filled in by one
    // arg call, so a percent sign inside a value is not taken for a placeholder.
    const QString pedido = L("<ConsultarLoteRpsEnvio xmlns=\"%1\"><Prestador><CpfCnpj><Cnpj>%2</Cnpj></CpfCnpj>"
                             "</Prestador><Protocolo>%3</Protocolo></ConsultarLoteRpsEnvio>")
                               .arg(e(TNfseWS::Namespace()), e(FCnpjEscrit), e(FProtocolo));
    const QString resposta = servico.ChamarAndLog(pedido);
    TRetornoWS r;
    TConsultadorLoteRPSBetha2 leitor;
    leitor.FPathLog = leitor.FPath = FParPastaDestino;
    leitor.FLote = FParNumeroLoteRPS;
    leitor.FCodigoEscrit = FParCodigoEscrit;
    leitor.MontarRetornoWSConsultaLote(resposta, QString(), r);
    // The name of the answer's log file is added after reading and before the result is handled,
    // so that the handler receives it with the rest.
    r.NomeArquivoResposta = servico.PegarNomeArqLogResponse();
    TratarRetornoWSAtualizarRPS(r);
}
