// The providers of NFS-e system 134.
#include "billing/nfse/providers/KalvoNfseRLZ.h"

#include "billing/nfse/core/KalvoProvedoresNfse.h"
#include "billing/nfse/providers/KalvoGeradorXmlDocPadraoAbrasf.h"
#include "billing/nfse/providers/KalvoNfseTrocaSoap.h"
#include "framework/core/Literal.h"
#include "framework/core/Nutil.h"
#include "framework/data/ClientDataSet.h"
#include "framework/data/Fields.h"
#include "framework/nfse/CfgNfse.h"

using namespace NTrocaSoap;
using NValorAbrasf::Texto;

namespace
{
const char *kNsSoapEnc = "http://schemas.xmlsoap.org/soap/encoding/";

QString Numero(TnField *f, int casas)
{
    return TnNfseUtils::IntFormatFloat(f && !f->IsNull() ? f->AsDecimal() : Decimal(), casas);
}

QString Digitos(TnField *f)
{
    return Nutil::LimparStrToInteger(Texto(f));
}

QString Data(TnField *f)
{
    return f && !f->IsNull() ? f->AsDateTime().toString(L("yyyy-MM-dd")) : QString();
}

void Filhos(TnXmlNode pai, const QList<std::pair<const char *, QString>> &valores)
{
    for (const auto &[nome, valor] : valores)
        pai.AdicionarFilho(L(nome)).SetTexto(valor);
}
} // namespace

TnGeradorLoteResponse TnGeradorLoteRLZ::Exec(const TnGeradorLoteRequest &req)
{
    TnGeradorLoteResponse resp;
    // The office's key is a credential: checked here, put into the document only as it is sent, so the lot
    // file does not keep it.
    Configuracao(req.CfgNfse, L("Chave"));
    const TnMapperRps &m = *req.MapperRps;
    const TnMapperItensNota &i = *req.MapperItensNota;
    // One RPS per lot: the first row is the invoice.
    req.CdsRps->First();
    TnXMLDocument doc;
    TnXmlNode nota = doc.CriarRaiz(L("nota"));
    Filhos(nota, {{"cpfcnpj", Texto(m.PrestadorCnpj)},
                  {"inscricao", Texto(m.PrestadorInscricaoMunicipal)},
                  {"chave", QString()},
                  {"cep", Digitos(m.PrestadorCEP)},
                  {"data", Data(m.DataEmissao)},
                  {"modelo", L("Eletrônica")},
                  {"serie", Texto(m.IdentificacaoRpsSerie).trimmed()},
                  {"fatura", QString()},
                  {"orcamento", QString()},
                  {"vencimento", Data(m.DataEmissao)},
                  {"tipo", L("Valor")},
                  {"pis", Numero(m.ServicoValorPis, 2)},
                  {"csll", Numero(m.ServicoValorCsll, 2)},
                  {"cofins", Numero(m.ServicoValorCofins, 2)},
                  {"irff", Numero(m.ServicoValorIr, 2)},
                  {"situacao", L("Emitida")},
                  {"optante", m.OptanteSimplesNacional && m.OptanteSimplesNacional->AsBoolean() ? L("Sim") : L("Não")},
                  {"aliquota", Numero(m.ServicoAliquota, 4)}});
    TnXmlNode servicos = nota.AdicionarFilho(L("servicos"));
    TnClientDataSet &itens = *req.CdsItensNota;
    for (itens.First(); !itens.Eof(); itens.Next())
        Filhos(servicos.AdicionarFilho(L("servico")), {{"quantidade", Numero(i.Quantidade, 1)},
                                                       {"atividade", Texto(i.Descricao)},
                                                       {"valor", Numero(i.ValorUnitario, 2)},
                                                       {"codigoservico", Digitos(i.ItemListaServico)},
                                                       {"inss", Numero(i.ValorInss, 4)}});
    Filhos(nota.AdicionarFilho(L("tomador")), {{"endereco", Texto(m.TomadorEndereco)},
                                               {"numero", Texto(m.TomadorEnderecoNumero)},
                                               {"complemento", Texto(m.TomadorEnderecoComplemento)},
                                               {"bairro", Texto(m.TomadorEnderecoBairro)},
                                               {"cep", Digitos(m.TomadorEnderecoCep)},
                                               {"cidade", Texto(m.TomadorEnderecoNomeMunic)},
                                               {"uf", Texto(m.TomadorEnderecoUf)},
                                               {"nome", Texto(m.TomadorRazaoSocial)},
                                               {"nomefantasia", Texto(m.TomadorNomeFantasia)},
                                               {"inscricao", Digitos(m.TomadorInscricaoMunicipal)},
                                               {"cpfcnpj", Texto(m.TomadorInscrFederal)},
                                               {"rgie", Digitos(m.TomadorInscricaoEstadual)},
                                               {"email", Texto(m.TomadorEmail)},
                                               {"ddd", Texto(m.TomadorContatoDDD)},
                                               {"fone", Texto(m.TomadorContatoTelefone)}});
    resp.LoteGerado = L("<?xml version=\"1.0\" encoding=\"UTF-8\"?>") + doc.Xml();
    return resp;
}

TnTransmitidorLoteResponse TnTransmitidorLoteRLZ::Exec(const TnTransmitidorLoteRequest &req)
{
    TnTransmitidorLoteResponse resp;
    const auto nota = TnXMLDocument::CarregarTexto(req.Lote);
    nota->Raiz().Filho(L("chave")).SetTexto(Configuracao(req.CfgNfse, L("Chave")));
    const QString envelope =
        L("<soapenv:Envelope xmlns:xsi=\"%1\" xmlns:xsd=\"%2\" xmlns:soapenv=\"%3\" xmlns:urn=\"urn:server.issqn\">"
          "<soapenv:Header/><soapenv:Body><urn:gravaNotaXML soapenv:encodingStyle=\"%4\"><params "
          "xsi:type=\"xsd:string\">%5</params></urn:gravaNotaXML></soapenv:Body></soapenv:Envelope>")
            .arg(L(NsXsi), L(NsXsd), L(NsSoap11), L(kNsSoapEnc),
                 CData(L("<?xml version=\"1.0\" encoding=\"UTF-8\"?>") + nota->Xml()));
    resp.Conteudo = Enviar(Chamada(req.CfgNfse, L("Url"), false, envelope, L("urn:server.issqn#gravaNotaXML"),
                                   req.PastaLog, L("Enviar_lote_%1").arg(req.NumeroLote)));
    const auto resposta = TnXMLDocument::CarregarTexto(resp.Conteudo);
    const TnXmlNode retorno = nXml::PegarNodePorNome(resposta->Raiz(), L("return"));
    const QString texto = retorno.IsNull() ? QString() : retorno.Texto().trimmed();
    if (!texto.startsWith(u'<'))
        throw EnException(
            L("A resposta do serviço de NFS-e não traz o resultado da nota (return): %1").arg(texto.left(300)));
    const auto doc = TnXMLDocument::CarregarTexto(nXml::RemoverDeclaracao(texto));
    const QString numero = Texto(doc->Raiz(), L("numero")).trimmed();
    if (!numero.isEmpty()) {
        TnNfseResumo n;
        n.NumeroNS = req.NumeroNsInicial;
        n.SerieNS = req.Serie;
        n.NfseNumero = numero;
        n.DataEmissao = Nutil::Now();
        resp.NfseGeradas << n;
        return resp;
    }
    const TnXmlNode mensagem = nXml::PegarNodePorNome(doc->Raiz(), L("mensagem"));
    resp.Erros = {mensagem.IsNull() ? L("Erro desconhecido") : mensagem.Texto().trimmed()};
    return resp;
}

namespace
{
const TnRegistrarProvedorNfse<TnGeradorLote, TnGeradorLoteRLZ> kGerador(L("TnGeradorLoteRLZ"));
const TnRegistrarProvedorNfse<TnTransmitidorLote, TnTransmitidorLoteRLZ> kTransmissor(L("TnTransmitidorLoteRLZ"));
} // namespace
