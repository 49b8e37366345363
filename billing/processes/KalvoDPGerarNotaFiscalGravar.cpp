// Invoice generation: writing invoices, items, tax lines, complements and receivables in one transaction.
//
// Everything the run built in memory is written inside one transaction, which
// any failure rolls back whole. The key of SERVICONOTA (office, series,
// number) keeps two users from storing the same number: each number is checked
// inside the transaction, and a clash with a number another user stored in the
// meantime ends the run with a message, nothing written. Numbers taken as the
// largest plus one (the detail rows of accumulated bases) are taken here,
// inside the transaction, one by one under the table's key.
//
// Classes of other modules are reached by registered name: the accounting
// generation (TKalvoDPGerarContabilizacao, a process whose parameters are set
// by alias; its apportionment problems come in the dataset it hands over as
// context "nCdsErroRateio") and the cash-sale integration
// (TKalvoIntegracaoFprRecebNF, through its Qt meta-object: properties
// CodigoEscrit and IntegrarRecebimento, invokable AddNF(QString serie, int
// numero, int codigoCaixaPlano, QString observacao) and Importar()). A run
// that needs one of them while it is not registered stops before writing.
#include "billing/model/KalvoDMContaReceber.h"
#include "billing/processes/KalvoDPGerarNotaFiscal.h"

#include "framework/contracts/CriarDMAs.h"
#include "framework/contracts/GerarContabilizacao.h"
#include "framework/contracts/IntegracaoVendaVista.h"
#include "framework/core/Exceptions.h"
#include "framework/core/Literal.h"
#include "framework/core/Nutil.h"
#include "framework/core/Registry.h"
#include "framework/data/Connection.h"
#include "framework/data/Nutildb.h"
#include "framework/data/SQLDataSet.h"
#include "framework/data/SQLStatement.h"
#include "framework/data/Schema.h"

#include <QScopeGuard>
#include <QSet>
#include <algorithm>
#include <functional>

namespace
{

// The months in which a client's fixed service was billed (first day of the month).
TnTableDeclarer declServicoFixoFaturado([] {
    return TnTableDef(L("SERVICOFIXOFATURADO"))
        .Integer(L("CODIGOESCRIT"), true)
        .Integer(L("CODIGOPESSOAFIN"), true)
        .SmallInt(L("CODIGOSERVICOESCRIT"), true)
        .Date(L("COMPETENCIA"), true)
        .Key({L("CODIGOESCRIT"), L("CODIGOPESSOAFIN"), L("CODIGOSERVICOESCRIT"), L("COMPETENCIA")})
        .Index(L("IXSERVICOFIXOFATURADOCOMPET"), {L("CODIGOESCRIT"), L("COMPETENCIA")});
});

const char *const kClasseContabilizacao = "TKalvoDPGerarContabilizacao";
const char *const kClasseIntegracaoRecebNF = "TKalvoIntegracaoFprRecebNF";

const char *const kSemContabilizacao =
    "A geração da contabilização (TKalvoDPGerarContabilizacao) não está disponível, e o escritório contabiliza "
    "pelo regime de competência. Nenhuma nota fiscal foi gravada.";
const char *const kSemIntegracaoAVista =
    "A integração das vendas à vista com o financeiro (TKalvoIntegracaoFprRecebNF) não está disponível. "
    "Nenhuma nota fiscal foi gravada.";
const char *const kNotaJaGravada = "A nota fiscal série %1 número %2 já foi gravada, possivelmente por outro usuário "
                                   "gerando notas ao mesmo tempo. Nenhuma nota fiscal foi gravada; informe um novo "
                                   "número inicial e gere novamente.";
const char *const kContaReceberExiste =
    "Não foi possível gerar nota fiscal! Verifique a existência da Conta a Receber: ";
const char *const kServicoVariavelJaFaturado =
    "O serviço variável %1 do cliente %2 de %3 (sequência %4) já foi faturado em outra nota fiscal, possivelmente por "
    "outro usuário gerando notas ao mesmo tempo. Nenhuma nota fiscal foi gravada.";

// Apportionment problems reported by the accounting generation.
QString MsgErroRateio(int codigo)
{
    return L("Inconsistência no rateio por centro de custo (código %1).").arg(codigo);
}

QVariant Nulo()
{
    return QVariant();
}

QString ChaveNota(const QVariant &escrit, const QVariant &serie, const QVariant &numero)
{
    return nValor::AsString(escrit) + u'|' + nValor::AsString(serie) + u'|' + nValor::AsString(numero);
}

int Inteiro(const QVariant &v, int padrao = 0)
{
    return nValor::IsNull(v) ? padrao : Nutil::VarToIntDef(v, padrao);
}

} // namespace

int TKalvoDPGerarNotaFiscal::PegarCaixaPlano(int caixaConta)
{
    const QVariant v =
        nDMSQLDataSet::PegarValorCampo(L("CAIXACONTA"), L("CODIGOCAIXAPLANO"), L("CODIGOCAIXACONTA = ?"), {caixaConta});
    return Inteiro(v, 0);
}

void TKalvoDPGerarNotaFiscal::InserirImpostoNota(int tipo, const QVariant &codigoImposto, const QVariant &variacao,
                                                 const Decimal &valorServico, const Decimal &valorBonif,
                                                 const Decimal &base, const Decimal &valorImposto,
                                                 const Decimal &aliquota)
{
    if (!((base > Decimal() && aliquota > Decimal()) || valorImposto > Decimal()))
        return;
    if (!FSqlInsertImposto)
        throw EnException(L("Linha de imposto fora da gravação das notas fiscais."));
    FSqlInsertImposto->ExecSQL({fdNota.CODIGOESCRIT->Value(), fdNota.SERIENS->Value(), fdNota.NUMERONS->Value(),
                                FSeqNotaImposto, tipo, codigoImposto, variacao,
                                QVariant::fromValue(valorServico - valorBonif), QVariant::fromValue(valorServico),
                                QVariant::fromValue(valorBonif), QVariant::fromValue(base),
                                QVariant::fromValue(valorImposto), QVariant::fromValue(aliquota)});
    ++FSeqNotaImposto;
}

void TKalvoDPGerarNotaFiscal::GravarNotaAtual(TnSQLDataSet &insNota, TnSQLDataSet &insReceber,
                                              IKalvoIntegracaoVendaVista *integracao)
{
    TnCamposNota &n = fdNota;
    const QVariant escrit = n.CODIGOESCRIT->Value(), serie = n.SERIENS->Value(), numero = n.NUMERONS->Value();
    const QString serieTxt = n.SERIENS->AsString();
    const QString numeroTxt = n.NUMERONS->AsString();
    const auto dec = [](TnField *f) { return QVariant::fromValue(f->AsDecimal()); };

    // The invoice, its number checked inside the transaction by its key (a number taken meanwhile clashes on
    // insert).
    const QString jaGravada = L(kNotaJaGravada).arg(serieTxt, numeroTxt);
    const bool caixaNaNota = FFormaPgto == 1 && Inteiro(Escritorio(L("CONTABILIZA"))) == 1;
    try {
        FQtdNotasInseridas += insNota.ExecSQL({escrit,
                                               serie,
                                               numero,
                                               n.CODIGOCLIENTE->Value(),
                                               n.DATAEMISSAONS->AsDate(),
                                               n.DATABASENS->AsDate(),
                                               n.VISTAPRAZO->Value(),
                                               caixaNaNota ? n.CODIGOCAIXACONTA->Value() : Nulo(),
                                               dec(n.VALORBRUTO),
                                               dec(n.VALORSERVICO),
                                               dec(n.VALORBONIF),
                                               dec(n.VALORLIQUIDO),
                                               n.CANCELADANS->Value(),
                                               n.IMPRESSANS->Value(),
                                               n.OBSERVNOTA->Value(),
                                               n.PERIODONOTA->Value(),
                                               dec(n.BASEIRRF),
                                               dec(n.BASECSLL),
                                               dec(n.BASEPIS),
                                               dec(n.BASECOFINS),
                                               dec(n.BASEISS),
                                               dec(n.BASEINSS),
                                               dec(n.BASEISSRETIDO),
                                               dec(n.VALORIRRF),
                                               dec(n.VALORCSLL),
                                               dec(n.VALORPIS),
                                               dec(n.VALORCOFINS),
                                               dec(n.VALORISS),
                                               dec(n.VALORINSS),
                                               dec(n.VALORISSRETIDO),
                                               dec(n.ALIQISSRETIDO),
                                               n.CODIGOUSUARIO->Value(),
                                               n.DATAHORALCTO->AsDateTime(),
                                               n.ORIGEMDADO->Value(),
                                               dec(n.ALIQISS),
                                               dec(n.ALIQIRRF),
                                               dec(n.ALIQINSS),
                                               dec(n.ALIQCSLL),
                                               dec(n.ALIQPIS),
                                               dec(n.ALIQCOFINS)});
    } catch (const EnKeyClash &) {
        RegistrarMensagem(tmErro, jaGravada, true);
    }
    FSeqNotaImposto = 1;
    const Decimal valorServico = n.VALORSERVICO->AsDecimal(), valorBonif = n.VALORBONIF->AsDecimal();
    const QVariantList chave = {escrit, serie, numero};

    // Rows of one invoice in a withholding exception set.
    const auto linhasExcecao = [&](TnClientDataSet &ds, const std::function<void()> &linha) {
        return ParaCadaExcecao(ds, chave, linha);
    };
    const auto esc = [this](const char *c) { return Escritorio(L(c)); };
    const auto escDec = [this](const char *c) { return nValor::AsDecimal(Escritorio(L(c)), L(c)); };
    const auto linhaExcecao = [&](int tipo, TnCamposExcecao &f) {
        InserirImpostoNota(tipo, f.CODIGOIMPOSTO->Value(), f.VARIACAOIMPOSTO->Value(), f.VALORSERVICO->AsDecimal(),
                           f.VALORBONIF->AsDecimal(), f.BASEIMPOSTO->AsDecimal(), f.VALORIMPOSTO->AsDecimal(),
                           f.ALIQIMPOSTO->AsDecimal());
    };

    // IRRF.
    if (!linhasExcecao(cdsTmpExcecaoIRRF, [&] { linhaExcecao(3, fdExcIRRF); }) &&
        !nValor::IsNull(esc("CODIGOIMPOSTOIRRF")))
        InserirImpostoNota(3, esc("CODIGOIMPOSTOIRRF"), esc("VARIACAOIMPOSTOIRRF"), valorServico, valorBonif,
                           n.BASEIRRF->AsDecimal(), n.VALORIRRF->AsDecimal(), escDec("ALIQIRRF"));
    // ISS, normal and retained.
    const bool issExcecao = linhasExcecao(cdsTmpExcecaoISS, [&] {
        const QString nr = fdExcISS.NORMALRETIDO->AsString();
        if (CheckInInclusion(1, nr))
            linhaExcecao(1, fdExcISS);
        if (CheckInInclusion(2, nr))
            linhaExcecao(2, fdExcISS);
    });
    if (!issExcecao && !nValor::IsNull(esc("CODIGOIMPOSTOISS"))) {
        InserirImpostoNota(1, esc("CODIGOIMPOSTOISS"), esc("VARIACAOIMPOSTOISS"), valorServico, valorBonif,
                           n.BASEISS->AsDecimal(), n.VALORISS->AsDecimal(), escDec("ALIQISS"));
        InserirImpostoNota(2, esc("CODIGOIMPOSTOISS"), esc("VARIACAOIMPOSTOISS"), valorServico, valorBonif,
                           n.BASEISSRETIDO->AsDecimal(), n.VALORISSRETIDO->AsDecimal(), escDec("ALIQISS"));
    }
    // INSS.
    if (!linhasExcecao(cdsTmpExcecaoINSS, [&] { linhaExcecao(8, fdExcINSS); }) &&
        !nValor::IsNull(esc("CODIGOIMPOSTOINSS")))
        InserirImpostoNota(8, esc("CODIGOIMPOSTOINSS"), esc("VARIACAOIMPOSTOINSS"), valorServico, valorBonif,
                           n.BASEINSS->AsDecimal(), n.VALORINSS->AsDecimal(), escDec("ALIQINSS"));
    // PIS, COFINS and CSLL, apart or together.
    if (nValor::IsNull(esc("CODIGOIMPOSTOPISCOFINSCSLL"))) {
        if (!nValor::IsNull(esc("CODIGOIMPOSTOPIS")))
            InserirImpostoNota(4, esc("CODIGOIMPOSTOPIS"), esc("VARIACAOIMPOSTOPIS"), valorServico, valorBonif,
                               n.BASEPIS->AsDecimal(), n.VALORPIS->AsDecimal(), escDec("ALIQPIS"));
        if (!nValor::IsNull(esc("CODIGOIMPOSTOCOFINS")))
            InserirImpostoNota(5, esc("CODIGOIMPOSTOCOFINS"), esc("VARIACAOIMPOSTOCOFINS"), valorServico, valorBonif,
                               n.BASECOFINS->AsDecimal(), n.VALORCOFINS->AsDecimal(), escDec("ALIQCOFINS"));
        if (!nValor::IsNull(esc("CODIGOIMPOSTOCSLL")))
            InserirImpostoNota(6, esc("CODIGOIMPOSTOCSLL"), esc("VARIACAOIMPOSTOCSLL"), valorServico, valorBonif,
                               n.BASECSLL->AsDecimal(), n.VALORCSLL->AsDecimal(), escDec("ALIQCSLL"));
    } else {
        const Decimal base = std::max({n.BASEPIS->AsDecimal(), n.BASECOFINS->AsDecimal(), n.BASECSLL->AsDecimal()});
        InserirImpostoNota(7, esc("CODIGOIMPOSTOPISCOFINSCSLL"), esc("VARIACAOIMPOSTOPISCOFINSCSLL"), valorServico,
                           valorBonif, base,
                           n.VALORPIS->AsDecimal() + n.VALORCOFINS->AsDecimal() + n.VALORCSLL->AsDecimal(),
                           escDec("ALIQPIS") + escDec("ALIQCOFINS") + escDec("ALIQCSLL"));
    }

    // Settlement: hand-over of a cash sale, or the receivable of a term sale.
    const Decimal liquido = n.VALORLIQUIDO->AsDecimal();
    if (FFormaPgto == 1) {
        if (liquido > Decimal()) {
            const TnpqParamItem *obs = npqPowerParam().ParamUnCheck(L("pObservacaoCaixa"));
            integracao->AddNF(serieTxt, n.NUMERONS->AsInteger(), PegarCaixaPlano(FCodigoCaixaConta),
                              obs ? obs->GetAsString() : FObservacaoCaixa);
        }
        return;
    }
    const Decimal valorCR = Nutil::RoundValor(liquido - n.VALORANTECIPADO->AsDecimal(), 2);
    if (valorCR < Decimal())
        return;
    const QString documento = serieTxt + numeroTxt;
    TnDMConexao &con = nDMConexao();
    try {
        insReceber.ExecSQL({escrit, documento, n.CODIGOCLIENTE->Value(), serie, numero, FDataEmissao,
                            n.DATAVCTO->AsDate(), QVariant::fromValue(valorCR), Nulo(), valorCR.IsZero() ? 3 : 1,
                            FObservacao, Nulo(), qint64(0), Nulo(), con.CodigoUsuario(), FInicioExecucao, 1});
    } catch (const EnKeyClash &) {
        RegistrarMensagem(tmErro, L(kContaReceberExiste) + documento, true);
    }
}

void TKalvoDPGerarNotaFiscal::GravarDetalhesBase(TnClientDataSet &detalhe)
{
    TnField *id = detalhe.FieldByName(L("id"));
    TnField *escrit = detalhe.FieldByName(L("CodigoEscrit"));
    TnField *serie = detalhe.FieldByName(L("SerieNS"));
    TnField *numero = detalhe.FieldByName(L("NumeroNS"));
    TnField *serieDet = detalhe.FieldByName(L("SerieNSDet"));
    TnField *numeroDet = detalhe.FieldByName(L("NumeroNSDet"));
    TnField *tipo = detalhe.FieldByName(L("TipoImposto"));
    TnSQLDataSet ins(L("insert into SNBASEIMPDET (ID, CODIGOESCRIT, SERIENS, NUMERONS, SERIENSDET, NUMERONSDET, "
                       "TIPOIMPOSTO) values (?, ?, ?, ?, ?, ?, ?)"));
    for (detalhe.First(); !detalhe.Eof(); detalhe.Next()) {
        // The identifier read while the taxes were computed may have been taken by another user since:
        // each row takes the next free one now, under the table's key.
        const qint64 codigo =
            nDMSQLDataSet::nProximoCodigoSeguro(L("SNBASEIMPDET"), L("ID"), QString(), {}, [&](qint64 c) {
                ins.ExecSQL({c, escrit->Value(), serie->Value(), numero->Value(), serieDet->Value(), numeroDet->Value(),
                             tipo->Value()});
            });
        detalhe.Edit();
        id->SetAsInt64(codigo);
        detalhe.Post();
    }
}

void TKalvoDPGerarNotaFiscal::GravarNotas()
{
    if (cdsServicoNota.IsEmpty())
        return;

    // What the run needs from other modules, checked before anything is written.
    const bool contabiliza = TKalvoDMContaReceber::ContabilizaCompetencia(FCodigoEscrit);
    if (contabiliza && !nClasseDisponivel(L(kClasseContabilizacao)))
        RegistrarMensagem(tmErro, L(kSemContabilizacao), true);
    if (FFormaPgto == 1 && !nClasseDisponivel(L(kClasseIntegracaoRecebNF)))
        RegistrarMensagem(tmErro, L(kSemIntegracaoAVista), true);

    TnDMConexao &con = nDMConexao();
    FAvisoRateioMostrado = false;
    con.StartTransaction();
    std::unique_ptr<IKalvoIntegracaoVendaVista> integracao;
    const auto liberar = qScopeGuard([&] { FSqlInsertImposto.reset(); });
    try {
        TnSQLDataSet insNota(
            L("insert into SERVICONOTA (CODIGOESCRIT, SERIENS, NUMERONS, CODIGOCLIENTE, DATAEMISSAONS, DATABASENS, "
              "VISTAPRAZO, CODIGOCAIXACONTA, VALORBRUTO, VALORSERVICO, VALORBONIF, VALORLIQUIDO, CANCELADANS, "
              "IMPRESSANS, OBSERVNOTA, PERIODONOTA, BASEIRRF, BASECSLL, BASEPIS, BASECOFINS, BASEISS, BASEINSS, "
              "BASEISSRETIDO, VALORIRRF, VALORCSLL, VALORPIS, VALORCOFINS, VALORISS, VALORINSS, VALORISSRETIDO, "
              "ALIQISSRETIDO, CODIGOUSUARIO, DATAHORALCTO, ORIGEMDADO, ALIQISS, ALIQIRRF, ALIQINSS, ALIQCSLL, "
              "ALIQPIS, ALIQCOFINS) values (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, "
              "?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"));
        TnSQLDataSet insItem(
            L("insert into SERVICONOTAITEM (CODIGOESCRIT, SERIENS, NUMERONS, SEQSERVNOTAITEM, CODIGOSERVICOESCRIT, "
              "OBSSERVNOTAITEM, QTDADESERVNOTAITEM, VALORUNITSERVNOTAITEM, VALORTOTALSERVNOTAITEM, SITANTECIPACAO, "
              "CODIGOMUNICIPAL, OBSERVLEITRANSP, CODIGOATIVFEDERAL) values (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"));
        TnSQLDataSet insReceber(
            L("insert into CONTARECEBER (CODIGOESCRIT, NUMERODCTOCR, CODIGOCLIENTE, SERIENS, NUMERONS, DATAEMISSAOCR, "
              "DATAVCTOCR, VALORCR, CODIGOCAIXAPLANO, STATUSCR, OBSERVCR, CODIGOCAIXACONTA, NOSSONUMERO, "
              "CODIGOBARRA, CODIGOUSUARIO, DATAHORALCTO, ORIGEMDADO) values (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, "
              "?, ?, ?, ?)"));
        TnSQLDataSet insComplem(
            L("insert into SERVICONOTACOMPLEM (CODIGOESCRIT, SERIENS, NUMERONS, NATUREZAOPERACAO, "
              "REGIMEESPECIALTRIBUTACAO, OPTANTESIMPLESNACIONAL, INCENTIVADORCULTURAL, SIGLAESTADOLOCALPREST, "
              "CODIGOMUNICLOCALPREST, CODIGOCNAESERVICO, TIPOINSCRINTERMEDIARIO, RPSSUBSTITUIDO, INTERMSERVICO, "
              "CONSTRUCAOCIVIL, SITUACAOTRIBUTARIAIPM, CODIGOTRIBMUNICSERVICO, DATAPRESTACAOSERVICO, "
              "SIGLAESTADOLOCALTRIB, CODIGOMUNICLOCALTRIB) values (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, "
              "?, ?, ?)"));
        FSqlInsertImposto = std::make_unique<TnSQLDataSet>(
            L("insert into SERVICONOTAIMPOSTO (CODIGOESCRIT, SERIENS, NUMERONS, SEQNOTAIMPOSTO, TIPOIMPOSTO, "
              "CODIGOIMPOSTO, VARIACAOIMPOSTO, VALORBRUTO, VALORSERVICO, VALORBONIF, BASEIMPOSTO, VALORIMPOSTO, "
              "ALIQIMPOSTO) values (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"));

        if (FProgresso)
            FProgresso->ConfigurarProgressoParcial(cdsServicoNota, L("Gerando nota fiscal"));
        if (FFormaPgto == 1) {
            if (!nClasseDisponivel(L(kClasseIntegracaoRecebNF)))
                throw EnException(L(kSemIntegracaoAVista));
            integracao = CriarDMNovoAs<IKalvoIntegracaoVendaVista>(L(kClasseIntegracaoRecebNF));
            cdsServicoNota.First();
            integracao->SetCodigoEscrit(fdNota.CODIGOESCRIT->AsInteger());
            integracao->SetIntegrarRecebimento(true);
        }

        // Invoices, tax lines, receivables or hand-over.
        QSet<QString> gravadas;
        for (cdsServicoNota.First(); !cdsServicoNota.Eof(); cdsServicoNota.Next()) {
            GravarNotaAtual(insNota, insReceber, integracao.get());
            gravadas.insert(ChaveNota(fdNota.CODIGOESCRIT->Value(), fdNota.SERIENS->Value(), fdNota.NUMERONS->Value()));
            AvancarProgressoParcial();
        }

        // RPS complements.
        if (FSistemaNFSe != 0) {
            if (FProgresso)
                FProgresso->ConfigurarProgressoParcial(cdsServicoNotaComplem, L("Gerando complemento de nota fiscal"));
            const auto c = [&](const char *nome) { return cdsServicoNotaComplem.FieldByName(L(nome))->Value(); };
            const auto inteiro = [&](const char *nome) { return Inteiro(c(nome), 0); };
            const auto textoPadrao = [&](const char *nome, const char *padrao) {
                return nValor::IsNull(c(nome)) ? QVariant(L(padrao)) : QVariant(nValor::AsString(c(nome)));
            };
            const auto texto = [&](const char *nome) {
                return nValor::IsNull(c(nome)) ? QVariant() : QVariant(nValor::AsString(c(nome)));
            };
            for (cdsServicoNotaComplem.First(); !cdsServicoNotaComplem.Eof(); cdsServicoNotaComplem.Next()) {
                if (!gravadas.contains(ChaveNota(c("CODIGOESCRIT"), c("SERIENS"), c("NUMERONS"))))
                    continue;
                const int municTrib = inteiro("CODIGOMUNICLOCALTRIB");
                insComplem.ExecSQL({c("CODIGOESCRIT"), c("SERIENS"), c("NUMERONS"),
                                    nValor::IsNull(c("NATUREZAOPERACAO")) ? 1 : inteiro("NATUREZAOPERACAO"),
                                    inteiro("REGIMEESPECIALTRIBUTACAO"), textoPadrao("OPTANTESIMPLESNACIONAL", "1"),
                                    textoPadrao("INCENTIVADORCULTURAL", "0"), texto("SIGLAESTADOLOCALPREST"),
                                    inteiro("CODIGOMUNICLOCALPREST"), inteiro("CODIGOCNAESERVICO"),
                                    inteiro("TIPOINSCRINTERMEDIARIO"), texto("RPSSUBSTITUIDO"), texto("INTERMSERVICO"),
                                    texto("CONSTRUCAOCIVIL"), textoPadrao("SITUACAOTRIBUTARIAIPM", "0"),
                                    texto("CODIGOTRIBMUNICSERVICO"), FDataBase, texto("SIGLAESTADOLOCALTRIB"),
                                    municTrib != 0 ? QVariant(municTrib) : QVariant()});
                AvancarProgressoParcial();
            }
        }

        // Items of the invoices written (the zero-valued rows naming grouped services are not stored).
        if (FProgresso)
            FProgresso->ConfigurarProgressoParcial(cdsServicoNotaItem, L("Gerando itens da nota fiscal"));
        QSet<QPair<int, int>> servicosFaturados; // (client, service) of the items written
        TnCamposItem &it = fdItem;
        for (cdsServicoNotaItem.First(); !cdsServicoNotaItem.Eof(); cdsServicoNotaItem.Next()) {
            AvancarProgressoParcial();
            if (!gravadas.contains(ChaveNota(it.CODIGOESCRIT->Value(), it.SERIENS->Value(), it.NUMERONS->Value())))
                continue;
            const int cliente = it.CODIGOCLIENTE->AsInteger();
            servicosFaturados.insert({cliente, it.CODIGOSERVICOESCRIT->AsInteger()});
            servicosFaturados.insert({cliente, it.CODIGOSERVICOORIGINAL->AsInteger()});
            if (Inteiro(it.CENTRALIZADO->Value(), 0) != 0)
                continue;
            const Decimal qtd = it.QTDADESERVNOTAITEM->AsDecimal();
            insItem.ExecSQL({it.CODIGOESCRIT->Value(), it.SERIENS->Value(), it.NUMERONS->Value(),
                             it.SEQSERVNOTAITEM->Value(), it.CODIGOSERVICOESCRIT->Value(), it.OBSSERVNOTAITEM->Value(),
                             QVariant::fromValue(qtd.IsZero() ? Decimal(1) : qtd),
                             QVariant::fromValue(it.VALORUNITSERVNOTAITEM->AsDecimal()),
                             QVariant::fromValue(it.VALORTOTALSERVNOTAITEM->AsDecimal()), it.SITANTECIPACAO->Value(),
                             it.CODIGOMUNICIPAL->Value(), it.OBSERVLEITRANSP->Value(), it.CODIGOATIVFEDERAL->Value()});
        }

        // Links of the variable services billed. A service someone else linked meanwhile stops the run:
        // it must never be billed twice.
        if (FProgresso)
            FProgresso->ConfigurarProgressoParcial(cdsServicoVariavel, L("Atualizando itens do Serviço Variável"));
        TnSQLDataSet updVar(L("update SERVICOVARIAVEL set SERIENS = ?, NUMERONS = ?, SEQSERVNOTAITEM = ? "
                              "where CODIGOESCRIT = ? and CODIGOCLIENTE = ? and DATASERVVAR = ? and SEQSERVVAR = ? "
                              "and CODIGOSERVICOESCRIT = ? and NUMERONS is null"));
        TnCamposServicoVariavel &sv = fdServVar;
        for (cdsServicoVariavel.First(); !cdsServicoVariavel.Eof(); cdsServicoVariavel.Next()) {
            AvancarProgressoParcial();
            if (Inteiro(sv.NUMERONS->Value(), 0) == 0)
                continue;
            const int linhas =
                updVar.ExecSQL({sv.SERIENS->Value(), sv.NUMERONS->Value(), sv.SEQSERVNOTAITEM->Value(),
                                sv.CODIGOESCRIT->Value(), sv.CODIGOCLIENTE->Value(), sv.DATASERVVAR->AsDate(),
                                sv.SEQSERVVAR->Value(), sv.CODIGOSERVICOORIGINAL->Value()});
            if (linhas == 0)
                RegistrarMensagem(tmErro,
                                  L(kServicoVariavelJaFaturado)
                                      .arg(sv.CODIGOSERVICOORIGINAL->AsString(), sv.CODIGOCLIENTE->AsString(),
                                           sv.DATASERVVAR->AsDate().toString(QStringLiteral("dd/MM/yyyy")),
                                           sv.SEQSERVVAR->AsString()),
                                  true);
        }

        // Detail rows of the accumulated bases.
        if (FProgresso)
            FProgresso->ConfigurarProgressoParcial(0, cdsBasePCCInf.RecordCount() + cdsBaseIRRFInf.RecordCount(),
                                                   L("Inserindo Impostos acumulados"));
        GravarDetalhesBase(cdsBasePCCInf);
        Nutildb::EmptyDataSetCDS(&cdsBasePCCInf);
        GravarDetalhesBase(cdsBaseIRRFInf);
        Nutildb::EmptyDataSetCDS(&cdsBaseIRRFInf);

        // The months billed of the fixed services, only for services of invoices written.
        if (FProgresso)
            FProgresso->ConfigurarProgressoParcial(cdsServicoFixoFaturado, L("Gravando Serviços Fixos Faturados..."));
        if (!cdsServicoFixoFaturado.IsEmpty()) {
            // A month already stored (a service that may be billed twice) stays as it is. The key's own
            // index decides, whatever the planner would make of the rows this run has just written.
            TnSQLDataSet insFaturado(L("insert into SERVICOFIXOFATURADO (CODIGOESCRIT, CODIGOPESSOAFIN, "
                                       "CODIGOSERVICOESCRIT, COMPETENCIA) values (?, ?, ?, ?) on conflict "
                                       "(CODIGOESCRIT, CODIGOPESSOAFIN, CODIGOSERVICOESCRIT, COMPETENCIA) do nothing"));
            TnField *escrit = cdsServicoFixoFaturado.FieldByName(L("CodigoEscrit"));
            TnField *cliente = cdsServicoFixoFaturado.FieldByName(L("CodigoPessoaFin"));
            TnField *servico = cdsServicoFixoFaturado.FieldByName(L("CodigoServicoEscrit"));
            TnField *competencia = cdsServicoFixoFaturado.FieldByName(L("Competencia"));
            for (cdsServicoFixoFaturado.First(); !cdsServicoFixoFaturado.Eof(); cdsServicoFixoFaturado.Next())
                if (servicosFaturados.contains({cliente->AsInteger(), servico->AsInteger()}))
                    insFaturado.ExecSQL({escrit->Value(), cliente->Value(), servico->Value(), competencia->AsDate()});
        }
        Nutildb::EmptyDataSetCDS(&cdsServicoFixoFaturado);

        // Receipts of the cash sales in the financial module.
        if (integracao) {
            try {
                integracao->Importar();
            } catch (const EnAbort &) {
                throw;
            } catch (const EnException &e) {
                QString texto = e.Message();
                texto.replace(QStringLiteral("\r\n"), QStringLiteral(" "));
                texto.replace(u'\n', u' ').replace(u'\r', u' ');
                RegistrarMensagem(tmErro, texto, true);
            }
        }

        // Accounting entries, inside this transaction.
        if (contabiliza)
            GerarContabilizacaoNotas();

        con.Commit();
    } catch (...) {
        FQtdNotasInseridas = 0;
        con.RollBack();
        throw;
    }
}

void TKalvoDPGerarNotaFiscal::GerarContabilizacaoNotas()
{
    if (FProgresso) {
        FProgresso->ConfigurarProgressoTotal(0, cdsServicoNota.RecordCount(), L("Gerando integração contábil"));
        FProgresso->ConfigurarProgressoParcial(cdsServicoNota, L("Gerando integração contábil"));
    }
    TnMsgTreeNode *aviso = nullptr;
    for (cdsServicoNota.First(); !cdsServicoNota.Eof(); cdsServicoNota.Next()) {
        const QString serie = fdNota.SERIENS->AsString(), numero = fdNota.NUMERONS->AsString();
        AvancarProgressoParcial(L("Gerando integração contábil... NF ") + serie + numero);
        if (!FDPContabiliza) {
            if (!nClasseDisponivel(L(kClasseContabilizacao)))
                throw EnException(L(kSemContabilizacao));
            FDPContabiliza =
                CriarDMAs<IKalvoGerarContabilizacao>(L(kClasseContabilizacao), nullptr, L("FprLctoCtbFaturamento"));
            FDPContabilizaObjeto = dynamic_cast<TnComponent *>(FDPContabiliza);
        }
        if (!FDPContabilizaObjeto)
            throw EnException(L(kSemContabilizacao));
        const QDate inicio(FDataEmissao.year(), FDataEmissao.month(), 1);
        FDPContabiliza->GerarContabilizacaoNota({.CodigoEscrit = FCodigoEscrit,
                                                 .SerieNS = serie,
                                                 .NumeroNS = numero,
                                                 .DataInicial = inicio,
                                                 .DataFinal = inicio.addMonths(1).addDays(-1)});

        TnClientDataSet *erros = FDPContabiliza->ErrosRateio();
        if (!erros || !erros->Active() || erros->IsEmpty())
            continue;
        if (!FAvisoRateioMostrado) {
            aviso = MsgTree(tmAviso, L("Inconsistência Integração Contábil..."));
            FAvisoRateioMostrado = true;
        }
        TnMsgTreeNode *noCliente = nullptr;
        QVariant clienteAnterior;
        TnField *cod = erros->FieldByName(L("CodigoCliente"));
        TnField *nome = erros->FieldByName(L("NomeCliente"));
        TnField *codServ = erros->FieldByName(L("CodigoServico"));
        TnField *nomeServ = erros->FieldByName(L("NomeServico"));
        TnField *codErro = erros->FieldByName(L("CodigoErroRateio"));
        for (erros->First(); !erros->Eof(); erros->Next()) {
            if (!noCliente || !nValor::Iguais(cod->Value(), clienteAnterior)) {
                noCliente = MsgTree(tmAviso, L("Cliente ") + cod->AsString() + L(" - ") + nome->AsString(), aviso);
                clienteAnterior = cod->Value();
            }
            MsgTree(tmAviso,
                    L("Serviço ") + codServ->AsString() + L(" - ") + nomeServ->AsString() + L(". ") +
                        MsgErroRateio(codErro->AsInteger()),
                    noCliente);
        }
    }
}

void TKalvoDPGerarNotaFiscal::LiberarContabilizacao()
{
    TnComponent *c = FDPContabilizaObjeto.data();
    FDPContabiliza = nullptr;
    FDPContabilizaObjeto = nullptr;
    DestruirDM(c);
}

void TKalvoDPGerarNotaFiscal::LiberarCursoresImpostosGravacao()
{
    LimparCursoresBases();
    Nutildb::DestruirSQL(curContaReceberExiste);
    FFeriados.clear();
}
