// The lot consultation of system 126.
#include "billing/nfse/cities_more/KalvoDPConsultarLoteRPSCoplan.h"

#include "billing/nfse/cities_more/KalvoDPGerarArqRPSCoplan.h"
#include "billing/nfse/core/KalvoCancelarNfseAbrasfGenerico.h"
#include "billing/nfse/core/KalvoNfseClasses.h"
#include "framework/core/Literal.h"
#include "framework/core/Nutil.h"
#include "framework/nfse/UtilNFSE.h"
#include "framework/xml/XmlDocument.h"

// The RPS type is fixed at 1. The CNPJ is escaped but otherwise sent as given, while the
// registration is also reduced to letters and digits. All five values go into a single arg call,
// so a value that itself contains something like %3 is not expanded again.
QString MontarConsultaNfseRpsAbrasf2(const QString &numero, const QString &serie, const QString &cnpj,
                                     const QString &inscricaoMunicipal)
{
    auto e = [](const QString &t) { return nXml::ConverterXMLParaTexto(t); };
    return L("<ConsultarNfseRpsEnvio xmlns=\"%1\"><IdentificacaoRps><Numero>%2</Numero><Serie>%3</Serie><Tipo>1"
             "</Tipo></IdentificacaoRps><Prestador><CpfCnpj><Cnpj>%4</Cnpj></CpfCnpj><InscricaoMunicipal>%5"
             "</InscricaoMunicipal></Prestador></ConsultarNfseRpsEnvio>")
        .arg(e(KalvoCancelamentoNfse::NsAbrasf2()), e(numero), e(serie), e(cnpj),
             e(Nutil::LimparStrToAlphaNumeric(inscricaoMunicipal)));
}

QString TnWsdlCoplanConsultaLote::Chamar(const QString &xml)
{
    return nCoplan::Postar(RequisicaoSoap(), L("CONSULTARNFSEPORRPS"),
                           nCoplan::Envelope(L("CONSULTARNFSEPORRPS"), L("Consultarnfseporrpsrequest"), xml));
}

void TKalvoDPConsultarLoteRPSCoplan::GerarPrincAction(TnActionList &list, int host)
{
    AcaoConsultarLote(list, host, L("TKalvoDPConsultarLoteRPSCoplan"));
}

// Depends on FNumeroRpsAtual, which Consultar sets before each request; the series, CNPJ and
// registration stay the same for the whole lot.
QString TKalvoDPConsultarLoteRPSCoplan::MontarXMLConsultaLote()
{
    return MontarConsultaNfseRpsAbrasf2(FNumeroRpsAtual, FSerieRPSOriginal, FCnpjEscrit, FInscrMunicEscrit);
}

// The provider's service takes no client certificate.
std::unique_ptr<TWsdlServico> TKalvoDPConsultarLoteRPSCoplan::PegarWsdlServicoConsultarLote()
{
    TnWsdlServicoParams p = ParametrosConsulta(L("Consulta_Lote_%1").arg(FParNumeroLoteRPS), false);
    // Replaces whatever address ParametrosConsulta supplied with the office's own URLConsulta.
    p.Url = TnUtilNFSE::VarNfse(L("URLConsulta"), FParCodigoEscrit);
    p.Certificado.clear();
    p.MostrarExceptionPadrao = false;
    return std::make_unique<TnWsdlCoplanConsultaLote>(p);
}

// Success means that the answer carries no return messages. They are read first, and when there
// are some the method leaves with an empty NFS-e list and writes no file, so the caller can rely
// on r.Sucesso before it touches r.Nfse.
void TKalvoDPConsultarLoteRPSCoplan::MontarRetornoWSConsultaLoteCoplan(const QString &xml, TRetornoWS &r)
{
    const auto doc = TnXMLDocument::CarregarTexto(xml);
    r.Mensagens = LeitorMensagensRetornoAbrasf().Exec(doc->Raiz());
    r.Sucesso = r.Mensagens.isEmpty();
    r.Nfse.clear();
    if (!r.Sucesso) {
        r.Titulo = L("A consulta do lote detectou problemas durante o processamento do lote RPS.");
        return;
    }
    r.Nfse = LeitorNfseAbrasf().Exec(doc->Raiz(), FParCodigoEscrit);
    // The dates are converted in place here, before Consultar passes the list on to be stored.
    for (TNFSeGerada &n : r.Nfse)
        n.DataEmissao = TransformarDate(n.DataEmissao);
    r.Titulo = L("A consulta do lote confirmou a geração de %1 NFSe a partir do lote informado. ").arg(r.Nfse.size());
    TnUtilNFSE::SalvarArquivoComoUTF8(xml, FParPastaDestino + L("NFSe_geradas_Lote_%1.xml").arg(FParNumeroLoteRPS));
}

void TKalvoDPConsultarLoteRPSCoplan::Consultar()
{
    FSistemaNF = PegarSistemaNFSeEscritorio(FParCodigoEscrit);
    PegarDadosConsulta();
    FUrlConsulta = TnUtilNFSE::VarNfse(L("URLConsulta"), FParCodigoEscrit);
    // One service object serves every RPS of the range.
    const auto servico = PegarWsdlServicoConsultarLote();
    // Both ends are included: a range of 101 to 103 makes three requests, and a start above the
    // end makes none.
    for (int n = FNumeroNSInicio; n <= FNumeroNSFim; ++n) {
        FNumeroRpsAtual = QString::number(n);
        // A fresh result for each RPS, so messages or notes of the previous one cannot leak into
        // this one.
        TRetornoWS r;
        MontarRetornoWSConsultaLoteCoplan(servico->ChamarAndLog(MontarXMLConsultaLote()), r);
        // Must follow ChamarAndLog, since it asks the service for the response log name of the
        // call just made.
        r.NomeArquivoResposta = servico->PegarNomeArqLogResponse();
        if (r.Sucesso) {
            const TnNfseArmazenadas a = ChamarAtualizarDadosServicoNotaComplem(r.Nfse);
            // Lists the notes actually stored, which may be fewer than the answer brought; the
            // next call reports those without a complement.
            MostrarMensagemNaTree(r.Titulo, tmSucesso, MontarArrayDescrNFSeGeradas(a.Gravadas));
            RelatarNfseSemComplemento(*ProcessoUser(), a);
        } else {
            MostrarMensagemNaTree(r.Titulo, tmErro, r.Mensagens);
        }
        ProcessoUser()->MsgTree(tmInformacao, L("Para mais informações, consulte o arquivo: ") + r.NomeArquivoResposta);
    }
}

KALVO_REGISTER_CLASS(TKalvoDPConsultarLoteRPSCoplan);
