// The typed contract of the SimplISS version 2 NFS-e web service.
#include "billing/nfse/providers/KalvoWsdlSimplISSv2.h"

#include "framework/core/Exceptions.h"
#include "framework/core/Literal.h"
#include "framework/xml/AssinaturaXml.h"
#include "framework/xml/XmlFragmento.h"

#include <QDate>
#include <QDateTime>
#include <QRegularExpression>
#include <QSet>

namespace nContratoSimplISSv2
{
namespace
{
using F = TnForma;
using V = TnValor;

// The value kind defaults to plain text. When nobody sets the member, Escrever leaves its element
// out altogether.
TnMembro O(const char *n, V v = V::Texto)
{
    return {L(n), F::Opcional, v, {}, {}, false};
}
// Here `t` is the name of another type in the table, held as text and looked up only when a
// TnObjeto of it is created. Types may therefore refer to ones declared further down.
TnMembro OT(const char *n, const char *t)
{
    return {L(n), F::Opcional, V::Tipo, L(t), {}, false};
}
// A required member is written even when it was never set: numbers go out as "0" and other kinds
// as an empty element. An untouched QuantidadeRps, for example, becomes an element holding 0.
TnMembro R(const char *n, V v)
{
    return {L(n), F::Obrigatorio, v, {}, {}, false};
}
TnMembro A(const char *n)
{
    return {L(n), F::Atributo, V::Texto, {}, {}, false};
}
// Repeated values have no wrapper: two values of NumeroLote give two sibling NumeroLote elements.
// Lst and LstV are the forms that put the items inside a wrapper element.
TnMembro RepV(const char *n, V v)
{
    return {L(n), F::Repetido, v, {}, {}, false};
}
TnMembro RepT(const char *n, const char *t)
{
    return {L(n), F::Repetido, V::Tipo, L(t), {}, false};
}
// `n` names the wrapper and `item` each element inside it, so ListaRps with two entries gives one
// ListaRps element holding two Rps elements. The type `t` describes the item, not the wrapper.
TnMembro Lst(const char *n, const char *item, const char *t)
{
    return {L(n), F::Lista, V::Tipo, L(t), L(item), false};
}
TnMembro LstV(const char *n, const char *item, V v)
{
    return {L(n), F::Lista, v, {}, L(item), false};
}
// The separate form makes Escrever choose the XML Signature namespace even though the owning type
// belongs to another one.
TnMembro Sig()
{
    return {L("Signature"), F::Assinatura, V::Tipo, L("Signature"), {}, false};
}
TnMembro SigRep()
{
    return {L("Signature"), F::Repetido, V::Tipo, L("Signature"), {}, false};
}
// Marks a member that Ler fills in from an answer but Escrever skips, so an object that was read
// and then written again loses it.
TnMembro Leitura(TnMembro m)
{
    m.SomenteLeitura = true;
    return m;
}
TnMembro MensagensRetorno()
{
    return Lst("ListaMensagemRetorno", "MensagemRetorno", "tcMensagemRetorno");
}

// `nome` is the key used by Tipo and by the members' references, while `xml` is the name in the
// XML, the same unless given. The two differ where several shapes share one XML name: ListaNfse,
// ListaNfse2, ListaNfse3 and ListaNfse4 are all "ListaNfse" in the XML. Keys must stay unique,
// because Tipo's map keeps only the last type inserted under a key.
TnTipo T(const char *nome, QList<TnMembro> membros, TnNamespace ns = TnNamespace::Abrasf, const char *xml = nullptr)
{
    return {L(nome), L(xml ? xml : nome), ns, std::move(membros)};
}

// The members of the identification of a provider, a taker and an intermediary.
QList<TnMembro> Identificacao()
{
    return {OT("CpfCnpj", "tcCpfCnpj"), O("InscricaoMunicipal")};
}

// KeyInfo and Object are held as raw markup, so whatever they contain is carried whole instead of
// being taken apart into typed members.
QList<TnMembro> MembrosAssinatura()
{
    return {A("Id"), OT("SignedInfo", "SignedInfoType"), OT("SignatureValue", "SignatureValueType"),
            O("KeyInfo", V::Fragmento), RepV("Object", V::Fragmento)};
}

// Declares the whole contract as data, which Escrever and Ler then walk. The order of members
// inside a type is the order in which its elements are written, so moving one changes the message.
// Type references are not checked here: a misspelled one throws from the TnObjeto constructor when
// that member is first created or read.
QList<TnTipo> MontarTipos()
{
    const auto ds = TnNamespace::Dsig;
    QList<TnTipo> t;
    // Messages.
    t << T("EnviarLoteRpsEnvio", {OT("LoteRps", "tcLoteRps"), Sig()})
      << T("EnviarLoteRpsResposta",
           {RepV("DataRecebimento", V::DataHora), RepT("ListaMensagemRetorno", "ListaMensagemRetornoEnvio"),
            RepV("NumeroLote", V::Decimal), RepV("Protocolo", V::Texto)})
      << T("GerarNfseEnvio", {OT("Rps", "tcDeclaracaoPrestacaoServico")})
      << T("GerarNfseResposta", {MensagensRetorno(), OT("ListaNfse", "ListaNfse3")})
      << T("CancelarNfseEnvio", {OT("Pedido", "tcPedidoCancelamento")})
      << T("CancelarNfseRespostaa",
           {MensagensRetorno(), OT("RetCancelamento", "tcRetCancelamento"),
            Leitura(OT("Cancelamento", "tcCancelamentoNfse"))},
           TnNamespace::Abrasf, "CancelarNfseResposta")
      << T("ConsultarLoteRpsEnvio", {OT("Prestador", "tcIdentificacaoPrestador"), O("Protocolo"), Sig()})
      << T("ConsultarLoteRpsResposta",
           {R("Situacao", V::Byte), MensagensRetorno(),
            Lst("ListaMensagemRetornoLote", "MensagemRetorno", "tcMensagemRetornoLote"), OT("ListaNfse", "ListaNfse2")})
      << T("ConsultarNfseRpsEnvio",
           {OT("IdentificacaoRps", "tcIdentificacaoRps"), OT("Prestador", "tcIdentificacaoPrestador"), Sig()})
      << T("ConsultarNfseRpsResposta", {OT("CompNfse", "tcCompNfse"), MensagensRetorno()})
      << T("ConsultarNfseServicoPrestadoEnvio",
           {OT("Prestador", "tcIdentificacaoPrestador"), O("NumeroNfse", V::Decimal),
            OT("PeriodoCompetencia", "PeriodoCompetencia"), OT("PeriodoEmissao", "PeriodoEmissao"),
            OT("Tomador", "tcIdentificacaoTomador"), OT("Intermediario", "tcIdentificacaoIntermediario"),
            O("Pagina", V::Decimal), Sig()})
      << T("ConsultarNfseServicoPrestadoResposta", {MensagensRetorno(), OT("ListaNfse", "ListaNfse2")})
      << T("ConsultarNfseFaixaEnvio",
           {OT("Prestador", "tcIdentificacaoPrestador"), OT("Faixa", "Faixa"), O("Pagina", V::Decimal), Sig()})
      << T("ConsultarNfseFaixaResposta", {MensagensRetorno(), OT("ListaNfse", "ListaNfse")})
      // The pair of texts of ConsultarLoteRps' second part.
      << T("ddDuasStrings", {O("P1"), O("P2")}, TnNamespace::Nenhum);
    // The lot and the RPS.
    t << T("tcLoteRps",
           {A("Id"), A("versao"), O("NumeroLote", V::Decimal), OT("CpfCnpj", "tcCpfCnpj"), O("InscricaoMunicipal"),
            R("QuantidadeRps", V::Int32), Lst("ListaRps", "Rps", "tcDeclaracaoPrestacaoServico")})
      << T("tcDeclaracaoPrestacaoServico",
           {OT("InfDeclaracaoPrestacaoServico", "tcInfDeclaracaoPrestacaoServico"), Sig()})
      << T("tcInfDeclaracaoPrestacaoServico",
           {A("Id"), OT("Rps", "tcInfRps"), R("Competencia", V::Data), OT("Servico", "tcDadosServico"),
            OT("Prestador", "tcIdentificacaoPrestador"), OT("Tomador", "tcDadosTomador"),
            OT("Intermediario", "tcDadosIntermediario"), OT("ConstrucaoCivil", "tcDadosConstrucaoCivil"),
            O("RegimeEspecialTributacao", V::Byte), R("OptanteSimplesNacional", V::Byte),
            R("IncentivoFiscal", V::Byte)})
      << T("tcInfRps", {A("Id"), OT("IdentificacaoRps", "tcIdentificacaoRps"), R("DataEmissao", V::Data),
                        R("Status", V::Byte), OT("RpsSubstituido", "tcIdentificacaoRps")})
      << T("tcIdentificacaoRps", {O("Numero", V::Decimal), O("Serie"), R("Tipo", V::Byte)})
      << T("tcDadosServico",
           {OT("Valores", "tcValoresDeclaracaoServico"), R("IssRetido", V::Byte), O("ResponsavelRetencao", V::Int32),
            O("ItemListaServico"), O("CodigoCnae", V::Int32), O("CodigoTributacaoMunicipio"), O("CodigoNbs"),
            O("Discriminacao"), O("CodigoMunicipio", V::Int32), O("CodigoPais", V::Int32),
            R("ExigibilidadeISS", V::Byte), O("MunicipioIncidencia", V::Int32), O("NumeroProcesso")});
    // ValorServicos is the one required amount and goes out as 0 when unset; the amounts added by
    // the loop are left out unless they were set. The loop's order is also their order in the XML.
    QList<TnMembro> valores{R("ValorServicos", V::Decimal)};
    for (const char *n :
         {"ValorDeducoes", "ValorPis", "ValorCofins", "ValorInss", "ValorIr", "ValorCsll", "OutrasRetencoes",
          "ValTotTributos", "ValorIss", "Aliquota", "DescontoIncondicionado", "DescontoCondicionado"})
        valores << O(n, V::Decimal);
    t << T("tcValoresDeclaracaoServico", valores) << T("tcIdentificacaoPrestador", Identificacao())
      << T("tcIdentificacaoTomador", Identificacao()) << T("tcIdentificacaoIntermediario", Identificacao())
      << T("tcCpfCnpj", {O("Cnpj"), O("Cpf")})
      << T("tcDadosTomador", {OT("IdentificacaoTomador", "tcIdentificacaoTomador"), O("NifTomador"), O("RazaoSocial"),
                              OT("Endereco", "tcEndereco"), OT("Contato", "tcContato")})
      << T("tcEndereco", {O("Endereco"), O("Numero"), O("Complemento"), O("Bairro"), O("CodigoMunicipio", V::Int32),
                          O("Uf"), O("CodigoPais", V::Int32), O("Cep")})
      << T("tcContato", {O("Telefone"), O("Email")})
      << T("tcDadosIntermediario", {OT("IdentificacaoIntermediario", "tcIdentificacaoIntermediario"), O("RazaoSocial"),
                                    R("CodigoMunicipio", V::Int32)})
      << T("tcDadosConstrucaoCivil", {O("CodigoObra"), O("Art")});
    // Issued NFS-e, cancellation and answers.
    t << T("tcCompNfse", {OT("Nfse", "tcNfse"), OT("NfseCancelamento", "tcCancelamentoNfse"),
                          OT("NfseSubstituicao", "tcSubstituicaoNfse")})
      << T("tcNfse", {A("versao"), OT("InfNfse", "tcInfNfse"), Sig()})
      << T("tcInfNfse", {A("Id"), O("Numero", V::Decimal), O("CodigoVerificacao"), R("DataEmissao", V::DataHora),
                         O("NfseSubstituida", V::Decimal), O("OutrasInformacoes"), OT("ValoresNfse", "tcValoresNfse"),
                         O("ValorCredito", V::Decimal), OT("Prestador", "tcDadosPrestador"),
                         OT("OrgaoGerador", "tcIdentificacaoOrgaoGerador"),
                         OT("DeclaracaoPrestacaoServico", "tcDeclaracaoPrestacaoServico"),
                         Leitura(OT("IdentificacaoRps", "tcIdentificacaoRps"))})
      << T("tcValoresNfse", {O("BaseCalculo", V::Decimal), O("Aliquota", V::Decimal), O("ValorIss", V::Decimal),
                             R("ValorLiquidoNfse", V::Decimal)})
      << T("tcDadosPrestador", {OT("IdentificacaoPrestador", "tcIdentificacaoPrestador"), O("RazaoSocial"),
                                O("NomeFantasia"), OT("Endereco", "tcEndereco"), OT("Contato", "tcContato")})
      << T("tcIdentificacaoOrgaoGerador", {R("CodigoMunicipio", V::Int32), O("Uf")})
      << T("tcPedidoCancelamento", {OT("InfPedidoCancelamento", "tcInfPedidoCancelamento"), Sig()})
      << T("tcInfPedidoCancelamento",
           {A("Id"), OT("IdentificacaoNfse", "tcIdentificacaoNfse"), O("CodigoCancelamento")})
      << T("tcIdentificacaoNfse", {O("Numero", V::Decimal), OT("CpfCnpj", "tcCpfCnpj"), O("InscricaoMunicipal"),
                                   R("CodigoMunicipio", V::Int32)})
      << T("tcRetCancelamento", {OT("NfseCancelamento", "tcCancelamentoNfse")})
      << T("tcCancelamentoNfse", {A("versao"), OT("Confirmacao", "tcConfirmacaoCancelamento"), Sig()})
      << T("tcConfirmacaoCancelamento",
           {A("Id"), OT("Pedido", "tcPedidoCancelamento"), R("DataHoraCancelamento", V::DataHora)})
      << T("tcSubstituicaoNfse", {A("versao"), OT("SubstituicaoNfse", "tcInfSubstituicaoNfse"), SigRep()})
      << T("tcInfSubstituicaoNfse", {A("Id"), O("NfseSubstituidora", V::Decimal)})
      << T("tcMensagemRetorno", {O("Codigo"), O("Mensagem"), O("Correcao")})
      << T("tcMensagemRetornoLote", {OT("IdentificacaoRps", "tcIdentificacaoRps"), O("Codigo"), O("Mensagem")})
      << T("ListaNfse", {RepT("CompNfse", "tcCompNfse"), O("ProximaPagina", V::Decimal)})
      << T("ListaNfse2", {RepT("CompNfse", "tcCompNfse"), O("ProximaPagina", V::Decimal)}, TnNamespace::Abrasf,
           "ListaNfse")
      << T("ListaNfse3",
           {OT("CompNfse", "tcCompNfse"), Lst("ListaMensagemAlertaRetorno", "MensagemRetorno", "tcMensagemRetorno")},
           TnNamespace::Abrasf, "ListaNfse")
      << T("ListaNfse4",
           {RepT("CompNfse", "tcCompNfse"), Lst("ListaMensagemAlertaRetorno", "MensagemRetorno", "tcMensagemRetorno")},
           TnNamespace::Abrasf, "ListaNfse")
      << T("Faixa", {O("NumeroNfseInicial", V::Decimal), O("NumeroNfseFinal", V::Decimal)})
      << T("PeriodoCompetencia", {R("DataInicial", V::Data), R("DataFinal", V::Data)})
      << T("PeriodoEmissao", {R("DataInicial", V::Data), R("DataFinal", V::Data)})
      // The lot answer's message lists, one wrapper per list.
      << T("ListaMensagemRetornoEnvio", {RepT("MensagemRetorno", "tcMensagemRetorno")}, TnNamespace::Abrasf,
           "ListaMensagemRetorno");
    // The XML Signature types.
    t << T("Signature", MembrosAssinatura(), ds, "SignatureType") << T("SignatureType", MembrosAssinatura(), ds)
      << T("SignedInfoType",
           {A("Id"), O("CanonicalizationMethod", V::Fragmento), OT("SignatureMethod", "SignatureMethodType"),
            RepT("Reference", "ReferenceType")},
           ds)
      << T("SignatureMethodType", {A("Algorithm"), O("HMACOutputLength", V::Int64)}, ds)
      << T("ReferenceType",
           {A("Id"), A("URI"), A("Type"), LstV("Transforms", "Transform", V::Fragmento),
            O("DigestMethod", V::Fragmento), O("DigestValue", V::Bytes)},
           ds)
      << T("SignatureValueType", {{L("Valor"), F::TextoProprio, V::Bytes, {}, {}, false}, A("Id")}, ds)
      << T("RetrievalMethodType", {A("URI"), A("Type"), LstV("Transforms", "Transform", V::Fragmento)}, ds)
      << T("X509DataType",
           {RepV("X509CRL", V::Bytes), RepV("X509Certificate", V::Bytes),
            RepT("X509IssuerSerial", "X509IssuerSerialType"), RepV("X509SKI", V::Bytes),
            RepV("X509SubjectName", V::Texto)},
           ds)
      << T("X509IssuerSerialType", {O("X509IssuerName"), O("X509SerialNumber", V::Int64)}, ds)
      << T("PGPDataType", {RepV("PGPKeyID", V::Bytes), RepV("PGPKeyPacket", V::Bytes)}, ds)
      << T("RSAKeyValueType", {O("Modulus", V::Bytes), O("Exponent", V::Bytes)}, ds)
      << T("DSAKeyValueType",
           {O("P", V::Bytes), O("Q", V::Bytes), O("G", V::Bytes), O("Y", V::Bytes), O("J", V::Bytes),
            O("Seed", V::Bytes), O("PgenCounter", V::Bytes)},
           ds);
    return t;
}

// Decides which required members are written as "0" when unset, since an empty element is not a
// valid number. Dates and texts are not covered and go out empty.
bool EhNumero(TnValor v)
{
    return v == V::Int32 || v == V::Int64 || v == V::Byte || v == V::Decimal;
}

// The member's element under `pai`, in the namespace its type's members take.
TnXmlNode NovoElemento(TnXmlNode pai, const QString &nome, TnNamespace ns, TnNamespace nsPai)
{
    // An unqualified element under a qualified one undeclares the default namespace.
    if (ns == TnNamespace::Nenhum && !pai.NamespaceURI().isEmpty())
        return nXml::AdicionarFragmento(pai, L("<%1 xmlns=\"\"/>").arg(nome));
    // The namespace is stated when the child's type differs from its parent's, as with a
    // Signature, and also when the actual parent element is not in the namespace its type
    // declares, as can happen with an element supplied by the caller.
    if (ns != nsPai || pai.NamespaceURI() != Namespace(ns))
        return pai.AdicionarFilhoNs(nome, Namespace(ns));
    return pai.AdicionarFilho(nome);
}

} // namespace

QString NsAbrasf()
{
    return L("http://www.abrasf.org.br/nfse.xsd");
}

QString NsXsd()
{
    return L("http://www.w3.org/2001/XMLSchema");
}

QString Namespace(TnNamespace ns)
{
    // Abrasf has no case of its own and falls to the default. Nenhum gives an empty string, which
    // stands for no namespace.
    switch (ns) {
    case TnNamespace::Dsig:
        return L(nAssinaturaXml::kNsDsig);
    case TnNamespace::Xsd:
        return NsXsd();
    case TnNamespace::Nenhum:
        return QString();
    default:
        return NsAbrasf();
    }
}

// The match is exact and case-sensitive, and null means the type has no such member. The pointer
// goes into this type's own list and must not outlive it.
const TnMembro *TnTipo::Membro(const QString &nome) const
{
    for (const TnMembro &m : Membros)
        if (m.Nome == nome)
            return &m;
    return nullptr;
}

// The list is built on the first call and never changed afterwards. Each TnObjeto and the map in
// Tipo keep pointers to its elements, so making it modifiable could leave them dangling.
const QList<TnTipo> &Tipos()
{
    static const QList<TnTipo> t = MontarTipos();
    return t;
}

const TnTipo *Tipo(const QString &nome)
{
    // Built once from the static list above, storing addresses rather than copies. The loop reads
    // through a const reference, so the list is not detached and the addresses stay those of the
    // shared elements.
    static const QMap<QString, const TnTipo *> porNome = [] {
        QMap<QString, const TnTipo *> m;
        for (const TnTipo &t : Tipos())
            m.insert(t.Nome, &t);
        return m;
    }();
    return porNome.value(nome, nullptr);
}

// Each row gives the operation, its request type, its answer type and the type of a second part.
// Empty names mean there is none: Versao has no typed message at all, and ConsultarLoteRps is the
// one row with a second part.
const QList<TnOperacao> &Operacoes()
{
    static const QList<TnOperacao> o{
        {L("Versao"), {}, {}, {}},
        {L("RecepcionarLoteRps"), L("EnviarLoteRpsEnvio"), L("EnviarLoteRpsResposta"), {}},
        {L("GerarNfse"), L("GerarNfseEnvio"), L("GerarNfseResposta"), {}},
        {L("CancelarNfse"), L("CancelarNfseEnvio"), L("CancelarNfseRespostaa"), {}},
        {L("ConsultarLoteRps"), L("ConsultarLoteRpsEnvio"), L("ConsultarLoteRpsResposta"), L("ddDuasStrings")},
        {L("ConsultarNfseRps"), L("ConsultarNfseRpsEnvio"), L("ConsultarNfseRpsResposta"), {}},
        {L("ConsultarNfseServicoPrestado"),
         L("ConsultarNfseServicoPrestadoEnvio"),
         L("ConsultarNfseServicoPrestadoResposta"),
         {}},
        {L("ConsultarNfseFaixa"), L("ConsultarNfseFaixaEnvio"), L("ConsultarNfseFaixaResposta"), {}},
    };
    return o;
}

// Joins the service namespace, the interface name and the operation, but only for an operation in
// the table; any other name throws. Trailing slashes are removed first, so a namespace ending in
// none, one or two slashes gives the same action.
QString SoapAction(const QString &nsServico, const QString &operacao)
{
    for (const TnOperacao &o : Operacoes())
        if (o.Nome == operacao) {
            QString ns = nsServico.trimmed();
            while (ns.endsWith(u'/'))
                ns.chop(1);
            return ns + L("/INfseService/") + operacao;
        }
    throw EnException(L("O serviço de NFS-e do sistema 148 não tem a operação %1.").arg(operacao));
}

// ---- values ------------------------------------------------------------------------------------------------------

TnObjeto::TnObjeto(const QString &tipo) : FTipo(nContratoSimplISSv2::Tipo(tipo))
{
    // Every constructed object thus has a type, which is why the other methods use FTipo without
    // testing it for null.
    if (!FTipo)
        throw EnException(L("O contrato do serviço de NFS-e do sistema 148 não tem o tipo %1.").arg(tipo));
}

// All access by name passes through here, so a misspelled member throws instead of being stored
// and silently never written, or being read as absent.
const TnMembro &TnObjeto::MembroOuErro(const QString &nome) const
{
    const TnMembro *m = FTipo->Membro(nome);
    if (!m)
        throw EnException(
            L("O tipo %1 do serviço de NFS-e do sistema 148 não tem o membro %2.").arg(FTipo->Nome, nome));
    return *m;
}

// Checks a value's form before it is stored. It works on a trimmed copy, but the callers store the
// text exactly as it was given.
void TnObjeto::Conferir(const TnMembro &m, const QString &valor) const
{
    const QString v = valor.trimmed();
    bool ok = true;
    switch (m.Valor) {
    case V::Int32:
        v.toInt(&ok);
        break;
    case V::Int64:
        v.toLongLong(&ok);
        break;
    // The range is that of a signed byte: 127 is accepted and 128 refused, although both are valid
    // integers for toInt.
    case V::Byte: {
        const int b = v.toInt(&ok);
        ok = ok && b >= -128 && b <= 127;
        break;
    }
    // The decimal separator is a point and needs digits on both sides: "1500.50" and "-3" pass,
    // while "1500,50", ".5", "+5" and an empty text are refused.
    case V::Decimal: {
        static const QRegularExpression decimal(L("^-?[0-9]+(\\.[0-9]+)?$"));
        ok = decimal.match(v).hasMatch();
        break;
    }
    case V::Data:
        ok = QDate::fromString(v.left(10), Qt::ISODate).isValid();
        break;
    // Only the first 19 characters, up to the seconds, are parsed. Fractions of a second or a zone
    // offset after them are accepted without being checked.
    case V::DataHora:
        ok = QDateTime::fromString(v.left(19), Qt::ISODate).isValid();
        break;
    // Checks the alphabet, not the length or the padding. Line breaks inside the text are allowed,
    // and so is an empty value.
    case V::Bytes: {
        static const QRegularExpression base64(L("^[A-Za-z0-9+/=\\s]*$"));
        ok = base64.match(v).hasMatch();
        break;
    }
    case V::Fragmento: {
        // The markup of the member's own element (of its item's, in a list); whether it is well-formed is seen
        // where it is written, with the namespaces in scope there.
        static const QRegularExpression inicio(L("^<(?:[A-Za-z_][\\w.-]*:)?([A-Za-z_][\\w.-]*)[\\s/>]"));
        // The prefix is ignored and the local name compared: for KeyInfo, markup starting with
        // "<ds:KeyInfo>" passes and "<KeyName>" fails. In the Transforms list the expected name is
        // the item's, Transform.
        const auto achado = inicio.match(v);
        ok = achado.hasMatch() && achado.captured(1) == (m.Forma == F::Lista ? m.Item : m.Nome);
        break;
    }
    // A member of a contract type cannot hold text; it is filled through Objeto or Adicionar.
    // Together with their own checks this keeps an entry to either values or objects, never both.
    case V::Tipo:
        ok = false;
        break;
    default:
        break;
    }
    if (!ok)
        throw EnException(L("O valor \"%1\" não serve ao membro %2 do tipo %3 do serviço de NFS-e do sistema 148.")
                              .arg(valor, m.Nome, FTipo->Nome));
}

// Creates an empty entry when the member has none yet, so callers check the name and the value
// first and a refused value leaves nothing behind.
TnObjeto::TnEntrada &TnObjeto::Entrada(const TnMembro &m)
{
    return FMembros[m.Nome];
}

// Replaces whatever was there: on a repeated member or a list, earlier values are dropped and one
// remains. AdicionarValor is the call that accumulates.
void TnObjeto::Definir(const QString &membro, const QString &valor)
{
    const TnMembro &m = MembroOuErro(membro);
    Conferir(m, valor);
    TnEntrada &e = Entrada(m);
    e.Valores = {valor};
    e.Presente = true;
}

void TnObjeto::AdicionarValor(const QString &membro, const QString &valor)
{
    const TnMembro &m = MembroOuErro(membro);
    if (m.Forma != F::Repetido && m.Forma != F::Lista)
        throw EnException(L("O membro %1 do tipo %2 não é repetido.").arg(membro, FTipo->Nome));
    Conferir(m, valor);
    TnEntrada &e = Entrada(m);
    e.Valores << valor;
    e.Presente = true;
}

// Creates the child on first use and returns the same one afterwards, so it can be called once per
// field being filled. It also marks the member present, so even an untouched child is written as
// an element; to look without creating, use ObjetoDe.
TnObjeto &TnObjeto::Objeto(const QString &membro)
{
    const TnMembro &m = MembroOuErro(membro);
    if (m.Valor != V::Tipo)
        throw EnException(L("O membro %1 do tipo %2 não é de um tipo do contrato.").arg(membro, FTipo->Nome));
    TnEntrada &e = Entrada(m);
    if (e.Objetos.isEmpty())
        e.Objetos << std::make_shared<TnObjeto>(m.Tipo);
    e.Presente = true;
    return *e.Objetos.first();
}

// Appends a new child on each call, unlike Objeto. The children are held by shared pointers, so a
// reference returned earlier stays valid when the list grows.
TnObjeto &TnObjeto::Adicionar(const QString &membro)
{
    const TnMembro &m = MembroOuErro(membro);
    if (m.Valor != V::Tipo || (m.Forma != F::Repetido && m.Forma != F::Lista))
        throw EnException(L("O membro %1 do tipo %2 não é uma lista do contrato.").arg(membro, FTipo->Nome));
    TnEntrada &e = Entrada(m);
    e.Objetos << std::make_shared<TnObjeto>(m.Tipo);
    e.Presente = true;
    return *e.Objetos.last();
}

bool TnObjeto::Presente(const QString &membro) const
{
    // Called only for its exception: an unknown name throws, while a known but unset member simply
    // reads as not present.
    MembroOuErro(membro);
    return FMembros.value(membro).Presente;
}

// Gives the first value, or a null string when there is none. An empty element that was read also
// gives an empty text, so Presente is needed to tell the two apart.
QString TnObjeto::Valor(const QString &membro) const
{
    const QStringList v = Valores(membro);
    return v.isEmpty() ? QString() : v.first();
}

QStringList TnObjeto::Valores(const QString &membro) const
{
    MembroOuErro(membro);
    return FMembros.value(membro).Valores;
}

const TnObjeto *TnObjeto::ObjetoDe(const QString &membro) const
{
    const QList<const TnObjeto *> i = Itens(membro);
    return i.isEmpty() ? nullptr : i.first();
}

// The pointers are borrowed from this object, which keeps ownership, so they must not be kept
// after it is gone. An unset member gives an empty list.
QList<const TnObjeto *> TnObjeto::Itens(const QString &membro) const
{
    MembroOuErro(membro);
    QList<const TnObjeto *> r;
    const auto it = FMembros.constFind(membro);
    if (it != FMembros.constEnd())
        for (const auto &o : it->Objetos)
            r << o.get();
    return r;
}

// Writes the members into an element the caller has already created, recursing into child objects.
// Since it walks the type and not the stored entries, the order in which the members were set does
// not affect the XML.
void TnObjeto::Escrever(TnXmlNode elemento) const
{
    for (const TnMembro &m : FTipo->Membros) {
        if (m.SomenteLeitura)
            continue;
        const TnEntrada e = FMembros.value(m.Nome);
        // Absent members are skipped unless required. An empty text that was set on purpose counts
        // as present and still produces its element.
        if (!e.Presente && m.Forma != F::Obrigatorio)
            continue;
        // This namespace serves wrappers and plain values. A child object's element takes the
        // namespace of the child's own type instead, which is how a repeated Signature, not marked
        // with the signature form, still lands in the right one.
        const TnNamespace ns = m.Forma == F::Assinatura ? TnNamespace::Dsig : FTipo->Namespace;
        const auto escreverValor = [&](TnXmlNode pai, const QString &nome, const QString &valor) {
            // A raw-XML member is its element's markup, written as it stands.
            if (m.Valor == V::Fragmento)
                nXml::AdicionarFragmento(pai, valor);
            else
                NovoElemento(pai, nome, ns, FTipo->Namespace).SetTexto(valor);
        };
        const auto escreverObjeto = [&](TnXmlNode pai, const QString &nome, const TnObjeto &o) {
            o.Escrever(NovoElemento(pai, nome, o.Tipo().Namespace, FTipo->Namespace));
        };
        switch (m.Forma) {
        case F::Atributo:
            elemento.SetAtributo(m.Nome, e.Valores.value(0));
            break;
        case F::TextoProprio:
            // The type that uses this form, SignatureValueType, has otherwise just an attribute,
            // so there are no child elements for the text to disturb.
            elemento.SetTexto(e.Valores.value(0));
            break;
        // The wrapper appears only when the member is present, so a list nobody added to is left
        // out. One that was read with an empty wrapper is written back as an empty wrapper.
        case F::Lista: {
            TnXmlNode lista = NovoElemento(elemento, m.Nome, ns, FTipo->Namespace);
            for (const auto &o : e.Objetos)
                escreverObjeto(lista, m.Item, *o);
            for (const QString &v : e.Valores)
                escreverValor(lista, m.Item, v);
            break;
        }
        default:
            if (m.Valor == V::Tipo) {
                if (e.Objetos.isEmpty())
                    NovoElemento(elemento, m.Nome, ns, FTipo->Namespace);
                for (const auto &o : e.Objetos)
                    escreverObjeto(elemento, m.Nome, *o);
            } else if (e.Valores.isEmpty()) {
                // Reached by a required member that was never set: IssRetido would go out as 0,
                // and an unset Competencia as an empty element.
                escreverValor(elemento, m.Nome, EhNumero(m.Valor) ? L("0") : QString());
            } else {
                for (const QString &v : e.Valores)
                    escreverValor(elemento, m.Nome, v);
            }
        }
    }
}

// The counterpart of Escrever: it looks for the members the type declares and ignores anything
// else in the element. Values are taken without passing through Conferir, so a caller that needs a
// number or a date must still handle text that does not parse. The element's own name is not
// compared with the type's.
TnObjeto TnObjeto::Ler(const TnXmlNode &elemento, const QString &tipo)
{
    TnObjeto o(tipo);
    for (const TnMembro &m : o.FTipo->Membros) {
        // An entry is created for every declared member, found or not. What tells a missing member
        // from an empty one is therefore Presente, not the existence of the entry.
        TnEntrada &e = o.FMembros[m.Nome];
        if (m.Forma == F::Atributo) {
            if (elemento.TemAtributo(m.Nome)) {
                e.Valores = {elemento.Atributo(m.Nome)};
                e.Presente = true;
            }
            continue;
        }
        // The element's own text is marked present even when it is empty, since there is no child
        // element whose absence could be noticed.
        if (m.Forma == F::TextoProprio) {
            e.Valores = {elemento.Texto().trimmed()};
            e.Presente = true;
            continue;
        }
        for (const TnXmlNode &filho : elemento.Filhos(m.Nome)) {
            // For a list, `filho` is the wrapper and the items are taken from inside it; otherwise
            // the element found is itself the item. Items of several wrappers with the same name
            // end up in one list, in document order.
            const QList<TnXmlNode> nos = m.Forma == F::Lista ? filho.Filhos(m.Item) : QList<TnXmlNode>{filho};
            e.Presente = true;
            for (const TnXmlNode &n : nos) {
                // Each child object is read by recursion with the type the member declares. Raw
                // members keep their full markup, tag included, which is the form Escrever needs
                // to write them back; other values are trimmed.
                if (m.Valor == V::Tipo)
                    e.Objetos << std::make_shared<TnObjeto>(Ler(n, m.Tipo));
                else
                    e.Valores << (m.Valor == V::Fragmento ? n.OuterXml() : n.Texto().trimmed());
            }
        }
    }
    return o;
}
} // namespace nContratoSimplISSv2
