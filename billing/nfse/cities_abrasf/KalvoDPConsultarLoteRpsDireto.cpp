// Lot consultations by protocol alone.
#include "billing/nfse/cities_abrasf/KalvoDPConsultarLoteRpsDireto.h"

#include "framework/core/Literal.h"
#include "framework/nfse/UtilNFSE.h"
#include "framework/xml/XmlDocument.h"

void TKalvoDPConsultarLoteRpsDireto::Consultar()
{
    FSistemaNF = PegarSistemaNFSeEscritorio(FParCodigoEscrit);
    PegarDadosConsulta();
    FUrlConsulta = TnUtilNFSE::VarNfse(L("URLConsulta"), FParCodigoEscrit);
    ConsultarUmaVez();
}

void TKalvoDPConsultarLoteRpsDireto::ConsultarUmaVez()
{
    auto servico = PegarWsdlServicoConsultarLote();
    TRetornoWS r;
    LerRetornoConsultaLote(servico->ChamarAndLog(MontarXMLConsultaLote()), r);
    if (r.Sucesso) {
        const TnNfseArmazenadas a = ChamarAtualizarDadosServicoNotaComplem(r.Nfse);
        MostrarMensagemNaTree(r.Titulo, tmSucesso, MontarArrayDescrNFSeGeradas(a.Gravadas));
        RelatarNfseSemComplemento(*ProcessoUser(), a);
    } else {
        MostrarMensagemNaTree(r.Titulo, tmErro, r.Mensagens);
    }
    ProcessoUser()->MsgTree(tmInformacao,
                            L("Para mais informações, consulte o arquivo: ") + servico->PegarNomeArqLogResponse());
}

QString TKalvoDPConsultarLoteRpsDireto::TituloProblemas()
{
    return L("A consulta do lote detectou problemas durante o processamento do lote RPS.");
}

void TKalvoDPConsultarLoteRpsDireto::SemInformacao(TRetornoWS &r)
{
    r.Sucesso = false;
    r.Titulo = TituloProblemas();
    r.Mensagens << L("A consulta não conseguiu obter no momento informações sobre problemas no processamento do lote. "
                     "Por favor tente mais tarde.");
}

void TKalvoDPConsultarLoteRpsDireto::LerListaNfse(const TnXmlNode &lista, TRetornoWS &r, const QString &serie) const
{
    r.Nfse.clear();
    for (const TnXmlNode &comp : lista.Filhos()) {
        const TnXmlNode inf = nXml::PegarNodePorNome(comp, L("InfNfse"));
        const TnXmlNode rps = inf.IsNull() ? TnXmlNode() : nXml::PegarNodePorNome(inf, L("IdentificacaoRps"));
        if (rps.IsNull())
            continue;
        TNFSeGerada n;
        n.CodigoEscrit = QString::number(FParCodigoEscrit);
        n.NumeroRps = nXml::ValueTagOrEmpty(rps, L("Numero")).trimmed();
        n.SerieRps = serie.isEmpty() ? nXml::ValueTagOrEmpty(rps, L("Serie")).trimmed() : serie;
        n.Status = L("1");
        n.CodigoVerificacao = nXml::ValueTagOrEmpty(inf, L("CodigoVerificacao")).trimmed();
        n.DataEmissao = TransformarDate(nXml::ValueTagOrEmpty(inf, L("DataEmissao")));
        n.NumeroNfse = nXml::ValueTagOrEmpty(inf, L("Numero")).trimmed();
        r.Nfse << n;
    }
    r.Sucesso = true;
    r.Titulo = L("A consulta do lote confirmou a geração de %1 NFSe a partir do lote informado. ").arg(r.Nfse.size());
}
