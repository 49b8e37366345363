// The request files of system 18.
#include "billing/nfse/cities_own/KalvoDPGerarArqRPSSC0088.h"

#include "billing/nfse/cities_abrasf/KalvoAbrasf2Apoio.h"
#include "billing/nfse/cities_more/bindings/KalvoXMLNFSeFlorianopolisSC.h"
#include "billing/nfse/core/KalvoDPGerarArqRPSAbrasf.h"
#include "billing/nfse/core/KalvoRegrasCamposRps.h"
#include "framework/core/Exceptions.h"
#include "framework/core/Literal.h"
#include "framework/core/Nutil.h"
#include "framework/data/ClientDataSet.h"
#include "framework/data/Fields.h"
#include "framework/nfse/CfgNfse.h"
#include "framework/nfse/UtilNFSE.h"

#include <QDateTime>
#include <algorithm>

using namespace nXmlNfseFlorianopolis;
using nAbrasf2::Campo;

namespace
{
QString Dois(const Decimal &v)
{
    return nRegrasRps::IntFormatFloat(v, 2);
}

// The shortest decimal form: 0.0250 is "0.025", 0.0500 "0.05", 0 "0".
QString Curto(const Decimal &v)
{
    QString t = v.ToString();
    // Zeros are removed only when there is a decimal point; without this test 100 would become
    // "1". With it, "10.00" loses its zeros and then the point, giving "10".
    if (t.contains(u'.')) {
        while (t.endsWith(u'0'))
            t.chop(1);
        if (t.endsWith(u'.'))
            t.chop(1);
    }
    return t;
}
} // namespace

void TKalvoDPGerarArqRPSSC0088::GerarPrincAction(TnActionList &list, int host)
{
    TKalvoDPGerarArqRPSAbrasf::AcaoGerarRpsAbrasf(list, host, L("TKalvoDPGerarArqRPSSC0088"));
}

// Clears what an earlier run on the same object left behind. The file names and the saved lot
// number are derived from the list and the count, so these must start empty together.
void TKalvoDPGerarArqRPSSC0088::ZerarRequisicoes()
{
    FQtdeRequisicoesGeradas = 0;
    FOcorreramErros = false;
    FXMLRequisicoesArray.clear();
    FNomesArquivosGerados.clear();
}

// The requests are first collected in memory and the files come last, so the lot is written whole
// or not at all.
void TKalvoDPGerarArqRPSSC0088::Executar()
{
    TKalvoGerarArqRPS::Executar();
    FSistemaNFSe = 18;
    ValidarCarregarParametros();
    ZerarRequisicoes();
    AbrirCurCfgEscritorio();
    if (RelatarNotasForaDoLote(true) == 0) {
        MsgTree(tmAviso, MotivoFaixaSemNotas());
        return;
    }
    CarregarCfgEscritorio();
    AbrirCurServicoNotaComplem();
    GerarRequisicoesDoLote();
    // A lot in which every note was skipped is treated as an error. This also guarantees at least
    // one request when GravarUltimoNumeroLote computes the last number.
    if (FQtdeRequisicoesGeradas == 0) {
        MsgTree(tmAviso, MotivoNenhumRps());
        FOcorreramErros = true;
    }
    if (FOcorreramErros) {
        MsgTree(tmAviso, L("Nenhuma requisição gerada."));
        return;
    }
    GravarArquivosRequisicao();
    MostrarArquivosGerados();
    GravarUltimoNumeroLote();
}

// Notes without items or without a complement are reported and skipped. They are not counted and
// do not set the error flag here, so the remaining notes still go out.
void TKalvoDPGerarArqRPSSC0088::GerarRequisicoesDoLote()
{
    TnClientDataSet *notas = curCFGESCRITORIO();
    for (notas->First(); !notas->Eof(); notas->Next()) {
        AbrirCurServicoNotaItem(FParCodigoEscrit, Nota("SERIENS"), Nota("NUMERONS").toInt());
        if (curSERVICONOTAITEM()->IsEmpty()) {
            RelatarRpsFora(TnRpsFora::Cancelado, L("Não foi possível gerar a requisição pois RPS já está cancelado."));
            continue;
        }
        // Besides testing that the complement exists, Locate leaves the cursor on it, and
        // GerarRequisicao reads the tax situation from that row.
        if (!curSERVICONOTACOMPLEM()->Locate(L("SERIENS;NUMERONS"), {Nota("SERIENS"), Nota("NUMERONS").toInt()})) {
            RelatarRpsFora(TnRpsFora::SemComplemento,
                           L("Requisição não gerada pois RPS não possui complemento cadastrado."));
            continue;
        }
        GerarRequisicao();
        ++FQtdeRequisicoesGeradas;
    }
}

// Builds one complete XML document for the current note and appends its text to
// FXMLRequisicoesArray. It depends on the item and complement cursors that GerarRequisicoesDoLote
// has just positioned.
void TKalvoDPGerarArqRPSSC0088::GerarRequisicao()
{
    TnXMLDocument doc;
    IXMLTcInfRequisicao r(doc.CriarRaiz(L("InfRequisicao"), L(kNamespace)));
    r.Node().SetAtributo(L("xmlns:dsig"), L(nAssinaturaXml::kNsDsig));
    r.SetVersao(L("2.0"));
    r.SetTipoSistema(EhAmbienteHomologacao() ? 0 : 1);
    // Series "1" and number 123 give "1_123"; the joined text is limited to 10 characters.
    r.SetIdentificacao(QString(Nota("SERIENS").trimmed() + u'_' + Nota("NUMERONS").trimmed()).left(10));
    r.AEDF().SetAEDF(PegarAEDF());
    r.AEDF().SetTipoAedf(L("NORMAL"));
    r.SetDataEmissao(QDate::currentDate().toString(L("yyyy-MM-dd")));
    r.SetCFPS(PegarCFPS());

    IXMLTcDadosServico s = r.DadosServico();
    // The rate is held as a percentage and sent as a fraction with four decimals: 2.5 becomes
    // 0.0250 and is written "0.025".
    const Decimal aliquota = Nutil::RoundValor(PegarAliquota().Div(Decimal(100), 6), 4);
    // An empty situation converts to 0. The same situation and the same rate go on every item of
    // the note.
    const QString cst = QString::number(Campo(curSERVICONOTACOMPLEM(), "SITUACAOTRIBUTARIAIPM").toInt());
    for (const TnItemDiscriminacao &i : GerarItensDiscriminacao()) {
        IXMLTcItemServico item = s.ItemServico().Add();
        item.SetIdCNAE(i.IdCNAE);
        item.SetCodigoAtividade(i.CodigoAtividade);
        item.SetDescricaoServico(i.Descricao);
        item.SetCST(cst.toInt());
        item.SetAliquota(nRegrasRps::ForcarTag(Curto(aliquota)));
        item.SetValorUnitario(Dois(i.ValorUnitarioDescontado));
        item.SetQuantidade(Curto(i.Quantidade));
        // Calculated from the unit value and quantity sent in this same item, so the three agree:
        // 3.33 times 3 gives 9.99.
        item.SetValorTotal(Dois(i.ValorUnitarioDescontado * i.Quantidade));
    }
    const Decimal total = CalcularValorTotalNota();
    // The test uses the rounded fraction, so a rate of 0.004 percent has already become zero and
    // the base is sent as 0.00.
    s.SetBaseCalculo(aliquota > Decimal() ? Dois(total) : nRegrasRps::ForcarTag(L("0.00")));
    // Own and withheld ISS are added, so a note with 0.00 and 25.00 sends 25.00.
    s.SetValorISSQN(nRegrasRps::ForcarTag(Dois(NotaValor("VALORISS") + NotaValor("VALORISSRETIDO"))));
    s.SetValorTotalServicos(Dois(total));
    s.SetDadosAdicionais(MontarDescrVencimentoObs());

    IXMLTcDadosTomador t = r.Tomador();
    const QString documento = PegarInscrFederalTomador();
    // Only type "1" is sent as a CPF; every other value, including an empty one, is sent as a
    // CNPJ.
    if (Nota("TIPOINSCR").trimmed() == L("1"))
        t.IdentificacaoTomador().DocIdTomador().CPFCNPJ().SetCPF(documento);
    else
        t.IdentificacaoTomador().DocIdTomador().CPFCNPJ().SetCNPJ(documento);
    t.IdentificacaoTomador().SetInscricaoMunicipal(Nota("INSCRMUNIC").trimmed());
    t.SetRazaoSocial(Nota("TOMADOR_RAZAO").left(80));
    IXMLTcEndereco e = t.Endereco();
    e.SetLogradouro(PegarEnderTomador(80));
    e.SetNumeroEndereco(Nota("NUMENDERCLIENTE"));
    e.SetComplementoEndereco(Nota("COMPLENDERCLIENTE").left(30));
    e.SetBairro(PegarBairroTomador(60));
    e.Municipio().SetCodigoMunicipio(PegarCodigoRaisMunicipioTomador());
    e.CodigoPostal().SetCEP(PegarCEPTomador());
    e.SetUF(Nota("SIGLAESTADO"));
    t.Contato().SetEmail(PegarEmailTomador(80));
    bool ok = false;
    // Area code and number are joined and read as one integer, which drops leading zeros: "048"
    // and "1234" give 481234. Empty text or punctuation makes the conversion fail, and "0" is
    // sent.
    const qlonglong fone =
        QString(Nota("DDDFONECLIENTE").trimmed() + Nota("NUMEROFONECLIENTE").trimmed()).left(14).toLongLong(&ok);
    t.Contato().SetTelefone(QString::number(ok ? fone : 0));

    // Has to run after the last setter and before the text is taken, so that the stored request
    // reflects the cleaned tree.
    nXml::LimparNoVazio(r.Node());
    FXMLRequisicoesArray << L("<?xml version=\"1.0\" encoding=\"UTF-8\"?>") + r.Node().OuterXml();
}

// The note's own value comes first and the office's NFS-e configuration second. A length other
// than 6 or 7 raises an exception that ends the run before any file is written, since the files
// are saved only after all requests exist.
QString TKalvoDPGerarArqRPSSC0088::PegarAEDF()
{
    QString aedf = Nota("AEDFESCRIT").trimmed();
    if (aedf.isEmpty())
        aedf = PegarCfgNfsePorEscrit(FParCodigoEscrit)->ExtrairURLDaCfgNfse(L("AEDF")).trimmed();
    if (aedf.size() < 6 || aedf.size() > 7)
        throw EnException(L("O valor do campo \"AEDF\" da configuração de NFSe associada a Florianópolis-SC deve ter 6 "
                            "ou 7 caracteres."));
    return aedf;
}

// Unlike PegarAEDF, a missing or non-numeric value is reported and 0 is returned, so the loop goes
// on and can report the problems of the other notes too.
int TKalvoDPGerarArqRPSSC0088::PegarCFPS()
{
    const QString cfps = Nota("CFPS").trimmed();
    if (cfps.isEmpty()) {
        RelatarProblemaGeracaoRPS(L("O contrato com o cliente ") + Nota("CODIGOCLIENTE") +
                                      L(" não possui valor de CFPS especificado."),
                                  true);
        return 0;
    }
    bool ok = false;
    const int v = cfps.toInt(&ok);
    if (!ok) {
        RelatarProblemaGeracaoRPS(L("O contrato com o cliente ") + Nota("CODIGOCLIENTE") +
                                      L(" possui um valor de CFPS inválido (") + cfps +
                                      L("). O mesmo deve ser numérico."),
                                  true);
        return 0;
    }
    return v;
}

// Puts the discount, when above zero, before the inherited text and the withholdings after it,
// starting on a new line.
QString TKalvoDPGerarArqRPSSC0088::MontarDescrVencimentoObs()
{
    QString r = TKalvoGerarArqRPS::MontarDescrVencimentoObs();
    const Decimal deducoes = CalcularTotalDeducoesNota();
    if (deducoes > Decimal())
        r = L("Desconto: ") + Dois(deducoes) + L(" ") + r;
    r += L("\r\n");
    for (auto [rotulo, coluna] : {std::pair{"Retenção IRRF", "VALORIRRF"},
                                  {"Retenção CSLL", "VALORCSLL"},
                                  {"Retenção PIS", "VALORPIS"},
                                  {"Retenção COFINS", "VALORCOFINS"},
                                  {"Retenção INSS", "VALORINSS"},
                                  {"Retenção ISS", "VALORISSRETIDO"}})
        r += VerificarGerarValor(L(rotulo), NotaValor(coluna));
    return r;
}

// Merges the inherited items so that each CNAE appears once. Two items of the same CNAE, 2 at
// 10.00 and 1 at 5.00, become quantity 3 with total 25.00 and unit value 8.33. A list with fewer
// than two items is returned as it came, without the "R$" value added to the description.
TnItemDiscriminacaoArray TKalvoDPGerarArqRPSSC0088::GerarItensDiscriminacao()
{
    TnItemDiscriminacaoArray itens = TKalvoGerarArqRPS::GerarItensDiscriminacao();
    if (itens.size() < 2)
        return itens;
    // The loop below compares each item only with the last group, so equal CNAEs must be adjacent.
    // The stable sort keeps the note's order inside a group, which decides whose CodigoAtividade
    // the group takes.
    std::stable_sort(itens.begin(), itens.end(),
                     [](const TnItemDiscriminacao &a, const TnItemDiscriminacao &b) { return a.IdCNAE < b.IdCNAE; });
    TnItemDiscriminacaoArray r;
    // While a group is open, ValorUnitarioDescontado holds its running total; closing it divides
    // by the quantity to get the unit value. It also removes the "|" placed before the first
    // description. It must run exactly once per group.
    auto fechar = [&r] {
        TnItemDiscriminacao &g = r.last();
        g.Descricao.remove(0, 1);
        // A group whose quantities add up to nothing keeps its total as the unit value.
        if (!g.Quantidade.IsZero())
            g.ValorUnitarioDescontado = g.ValorUnitarioDescontado.Div(g.Quantidade, 2);
    };
    for (const TnItemDiscriminacao &i : itens) {
        if (r.isEmpty() || r.last().IdCNAE != i.IdCNAE) {
            if (!r.isEmpty())
                fechar();
            TnItemDiscriminacao g;
            g.IdCNAE = i.IdCNAE;
            g.CodigoAtividade = i.CodigoAtividade;
            r << g;
        }
        TnItemDiscriminacao &g = r.last();
        const Decimal valor = i.ValorUnitarioDescontado * i.Quantidade;
        g.Descricao += L("| ") + i.Descricao + L("R$ ") + Dois(valor);
        g.Quantidade += i.Quantidade;
        g.ValorUnitarioDescontado += valor;
    }
    // No change of CNAE follows the last group, so it is closed here. The list cannot be empty,
    // because at least two items reached the loop.
    fechar();
    return r;
}

void TKalvoDPGerarArqRPSSC0088::GravarArquivosRequisicao()
{
    for (int i = 0; i < FXMLRequisicoesArray.size(); ++i) {
        // Each request takes its own number from the lot on: lot 10 with three requests uses 10,
        // 11 and 12.
        const QString nome = FParPath + L("Requisicao_%1_").arg(FParLote + i) +
                             QDateTime::currentDateTime().toString(L("yyMMddHHmmsszzz")) + L(".xml");
        TnUtilNFSE::SalvarArquivoComoUTF8(FXMLRequisicoesArray[i], nome);
        FNomesArquivosGerados << nome;
    }
}

void TKalvoDPGerarArqRPSSC0088::MostrarArquivosGerados()
{
    MostrarMensagemNaTree(QString::number(FQtdeRequisicoesGeradas) + L(" ") +
                              L("requisições de emissão de NFS-e foram geradas com sucesso"),
                          tmSucesso, FNomesArquivosGerados);
}

void TKalvoDPGerarArqRPSSC0088::GravarUltimoNumeroLote()
{
    // The last number used in the file names: 10 + 3 - 1 = 12.
    FNumeroLote = QString::number(FParLote + FQtdeRequisicoesGeradas - 1);
    GravaLoteBanco();
}

KALVO_REGISTER_CLASS(TKalvoDPGerarArqRPSSC0088);
