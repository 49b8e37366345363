// ABRASF answer readers and the conversions of the provider object model.
#include "billing/nfse/core/KalvoNfseClasses.h"

#include "framework/core/Literal.h"
#include "framework/xml/XmlDocument.h"

QString TnNfseResumo::GetDescricao() const
{
    return L("Nfs-e nº %1 (RPS %2 série %3)").arg(NfseNumero).arg(NumeroNS).arg(SerieNS);
}

TNFSeGeradaArray TnLeitorNfseAbrasf::Exec(const TnXmlNode &raiz, int codigoEscrit)
{
    TNFSeGeradaArray out;
    const TnXmlNode lista = nXml::SelectNode(raiz, L(".//*[local-name()='ListaNfse' or local-name()='CompNfse']"));
    if (lista.IsNull())
        return out;
    for (const TnXmlNode &filho : lista.Filhos()) {
        TNFSeGerada n;
        n.CodigoEscrit = QString::number(codigoEscrit);
        const TnXmlNode ident = nXml::PegarNodePorNome(filho, L("IdentificacaoRps"));
        n.NumeroRps = nXml::ValueTagOrEmpty(ident, L("Numero")).trimmed();
        n.SerieRps = nXml::ValueTagOrEmpty(ident, L("Serie")).trimmed();
        n.Status = L("1");
        n.NumeroNfse = nXml::ValueTagOrEmpty(filho, L("Numero")).trimmed();
        // ABRASF 2 names the provider "Prestador"; 1.0 answers carry it as "PrestadorServico".
        TnXmlNode prestador = nXml::PegarNodePorNome(filho, L("Prestador"));
        if (prestador.IsNull())
            prestador = nXml::PegarNodePorNome(filho, L("PrestadorServico"));
        n.CnpjPrestador = nXml::ValueTagOrEmpty(prestador, L("Cnpj")).trimmed();
        if (n.CnpjPrestador.isEmpty())
            n.CnpjPrestador = nXml::ValueTagOrEmpty(prestador, L("Cpf")).trimmed();
        n.DataEmissao = nXml::ValueTagOrEmpty(filho, L("DataEmissao")).trimmed();
        n.CodigoVerificacao = nXml::ValueTagOrEmpty(filho, L("CodigoVerificacao")).trimmed();
        out.append(n);
    }
    return out;
}

QStringList TnLeitorMensagensRetornoAbrasf::Exec(const TnXmlNode &raiz)
{
    QStringList out;
    const TnXmlNode lista = nXml::PegarNodePorNome(raiz, L("ListaMensagemRetorno"));
    for (const TnXmlNode &m : lista.Filhos()) {
        if (!m.TemFilhos())
            continue;
        const QString t = MontarMensagemRetornoPadraoAbrasf(m);
        if (!t.isEmpty())
            out << t;
    }
    return out;
}

QStringList TnLeitorMensagensRetornoGenerico::Exec(const TnXmlNode &raiz, const QString &nome, const QStringList &tags)
{
    QStringList out;
    for (const TnXmlNode &m : nXml::PegarNodesPorNome(raiz, nome)) {
        if (m == raiz)
            continue; // "below" the node
        QStringList textos;
        if (tags.isEmpty()) {
            for (const TnXmlNode &t : nXml::SelectNodes(m, L(".//text()")))
                if (!t.Texto().trimmed().isEmpty())
                    textos << t.Texto().trimmed();
        } else {
            for (const QString &tag : tags)
                for (const TnXmlNode &e : nXml::PegarNodesPorNome(m, tag))
                    if (!(e == m) && !e.Texto().trimmed().isEmpty())
                        textos << e.Texto().trimmed();
        }
        const QString t = textos.join(L(" - ")).trimmed();
        if (!t.isEmpty())
            out << t;
    }
    return out;
}

TnLeitorNfseAbrasf &LeitorNfseAbrasf()
{
    static TnLeitorNfseAbrasf l;
    return l;
}

TnLeitorMensagensRetornoAbrasf &LeitorMensagensRetornoAbrasf()
{
    static TnLeitorMensagensRetornoAbrasf l;
    return l;
}

TnLeitorMensagensRetornoGenerico &LeitorMensagensRetornoGenerico()
{
    static TnLeitorMensagensRetornoGenerico l;
    return l;
}

namespace TnNfseUtils
{

QString IntFormatFloat(const Decimal &valor, int casas)
{
    return valor.ToString(casas);
}

TNFSeGeradaArray CriarNFSeGeradaArray(const QList<TnNfseResumo> &resumos, int codigoEscrit)
{
    TNFSeGeradaArray out;
    const QString fmt = L("dd/MM/yyyy");
    for (const TnNfseResumo &r : resumos) {
        TNFSeGerada n;
        n.Status = r.Status.trimmed().isEmpty() ? L("1") : r.Status;
        n.CodigoVerificacao = r.CodigoVerif;
        n.DataEmissao = r.DataEmissao.isValid() ? r.DataEmissao.toString(fmt) : QString();
        n.DataCancelamento = r.DataCancelamento.isValid() ? r.DataCancelamento.toString(fmt) : QString();
        n.NumeroNfse = r.NfseNumero;
        n.CodigoEscrit = QString::number(codigoEscrit);
        n.SerieRps = r.SerieNS;
        n.NumeroRps = QString::number(r.NumeroNS);
        n.CodigoVerificacaoCancelamento = r.CodigoVerifCancel;
        out.append(n);
    }
    return out;
}

} // namespace TnNfseUtils
