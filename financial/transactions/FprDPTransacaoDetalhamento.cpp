// The account-line detail of a transaction and its launcher.
#include "financial/transactions/FprDPTransacaoDetalhamento.h"
#include "framework/finance/GerenciadorTitulosRecebFat.h"

#include "framework/core/Action.h"
#include "framework/core/Exceptions.h"
#include "framework/core/Literal.h"
#include "framework/core/Mensagens.h"
#include "framework/core/Nutil.h"
#include "framework/data/Fields.h"
#include "framework/data/Nutildb.h"
#include "framework/data/SQLDataSet.h"
#include "framework/finance/FprDireitos.h"
#include "framework/finance/FprMensagens.h"
#include "framework/finance/ListaCds.h"
#include "framework/finance/Transacao.h"
#include "framework/modules/ExibirModal.h"
#include "framework/modules/Selecao.h"

namespace
{

// Every title field is listed here so AplicarHabilitacao can switch them off in one loop: the
// panel shows the title and never edits it. The aliases must match those added in
// DataModuleCreate; a title field added there belongs here too.
const QStringList kTitulo = {L("pCodigoTitulo"), L("pDocumentoTitulo"), L("pCodigoPessoaFin"), L("pDataLcto"),
                             L("pDataVencto"),   L("pValorTitulo"),     L("pContaTitulo"),     L("pObservacaoTitulo")};
// Charges the user may type, and then only on an origin line with FinalidadeAcerto 1 or 2.
// pAcrescimoConta is left out because AplicarHabilitacao keeps it disabled in every case.
const QStringList kEncargos = {L("pJuroConta"), L("pMultaConta"), L("pDescontoConta"), L("pTarifaConta")};

// Amounts as the clerk types them: a comma before the cents, no grouping.
QString TextoValor(const Decimal &valor)
{
    // 1234.5 is shown as 1234,50. Without a grouping character, replacing the point is enough to
    // get the typed form.
    return valor.ToString(2).replace(u'.', u',');
}

// A null column counts as 0, which is why callers test codes with "> 0" before showing them. The
// field name is handed on to the conversion.
int Inteiro(const QVariant &v, const char *campo)
{
    return nValor::IsNull(v) ? 0 : nValor::AsInteger(v, L(campo));
}

// A null amount reads as zero, so the charges of a title can be compared and added without a null
// test.
Decimal Valor(const QVariant &v, const char *campo)
{
    return nValor::IsNull(v) ? Decimal() : nValor::AsDecimal(v, L(campo));
}

// A payable title the line settles: what the dialog shows of it, from the instalment itself.
void CompletarTituloPagar(const TTransacao &t, TConta &conta)
{
    // Works on the line's own title by reference, so what is read here stays in the model after
    // the dialog closes.
    TTitulo &tit = conta.Titulo;
    // Titles without a payable code keep what the model already holds; no query is made for them.
    if (tit.FCodigoPagar <= 0)
        return;
    // The columns come back as a list in the order of this select, and the code below reads them
    // by position: 0 is DOCUMENTOPAG, 6 is ORIGEMPAG, 9 is DESCONTOPAG. A new column goes at the
    // end, or the indexes below must move with it.
    const QVariant v = nDMSQLDataSet::PegarValorCampo(
        L("FPRCONTAPAGAR"),
        L("DOCUMENTOPAG, CODIGOPESSOAFIN, DATALANCAMENTOPAG, DATAVENCIMENTOPAG, CODIGOCONTA, HISTORICOPAG, "
          "ORIGEMPAG, JUROPAG, MULTAPAG, DESCONTOPAG"),
        L("CODIGOESCRIT = ? and CODIGOPAGAR = ?"), {t.CodigoEscrit, tit.FCodigoPagar});
    if (nValor::IsNull(v))
        return;
    const QVariantList l = v.toList();
    // Document and note are taken from the instalment only when the title has none, so a text
    // already in the model wins. The person, dates and account below are overwritten without that
    // test.
    if (tit.FDocumento.trimmed().isEmpty())
        tit.FDocumento = nValor::AsString(l.value(0)).trimmed();
    tit.FCodigoPessoa = Inteiro(l.value(1), "CODIGOPESSOAFIN");
    tit.FDataLcto = nValor::IsNull(l.value(2)) ? QDate() : nValor::AsDate(l.value(2), L("DATALANCAMENTOPAG"));
    tit.FDataVencto = nValor::IsNull(l.value(3)) ? QDate() : nValor::AsDate(l.value(3), L("DATAVENCIMENTOPAG"));
    tit.FCodigoConta = Inteiro(l.value(4), "CODIGOCONTA");
    if (tit.FObservacao.trimmed().isEmpty())
        tit.FObservacao = nValor::AsString(l.value(5)).trimmed();
    tit.FOrigemDoc = Inteiro(l.value(6), "ORIGEMPAG");
    // For origin 2 the instalment's charges become the title's, and ValidarDado later uses them as
    // the least interest, fine and discount accepted. For other origins the title's charges are
    // left alone.
    if (tit.FOrigemDoc == 2) {
        tit.FJuro = Valor(l.value(7), "JUROPAG");
        tit.FMulta = Valor(l.value(8), "MULTAPAG");
        tit.FDesconto = Valor(l.value(9), "DESCONTOPAG");
    }
    // The balance ends up in pValorTitulo, the limit ValidarSaldoTitulo compares the typed value
    // with.
    tit.FSaldo = t.SaldoTituloPagar(conta);
}

QString DescricaoHistorico(int codigo)
{
    // No code, or a code not found, gives an empty text instead of an error; refusing an unknown
    // code is left to AlterarHistorico and ValidarDado.
    if (codigo <= 0)
        return QString();
    const QVariant v =
        nDMSQLDataSet::PegarValorCampo(L("FPRHISTORICO"), L("DESCRHISTCTB"), L("CODIGOHISTCTB = ?"), {codigo});
    return nValor::IsNull(v) ? QString() : nValor::AsString(v).trimmed();
}

} // namespace

// Checks a date against the period of the current selection and raises the error on the given
// field. A bound that is null does not limit its side: with only a start of 10/03, the 9th is
// refused and any later date passes. Both bounds are inclusive.
void ValidarLancamentoPeriodoDentroSelecionado(const QDate &data, const QString &campo)
{
    // An empty date is let through here; requiring one is the job of the field's own setting.
    if (!data.isValid())
        return;
    const TnParams &params = nSelecaoAtual().GetParams();
    const QVariant vIni = params.Value(L("DataAcerto_MAIORIGUAL"));
    const QVariant vFim = params.Value(L("DataAcerto_MENORIGUAL"));
    const QDate ini = nValor::IsNull(vIni) ? QDate() : nValor::AsDate(vIni, L("DataAcerto_MAIORIGUAL"));
    const QDate fim = nValor::IsNull(vFim) ? QDate() : nValor::AsDate(vFim, L("DataAcerto_MENORIGUAL"));
    if ((ini.isValid() && data < ini) || (fim.isValid() && data > fim))
        throw EnField(campo, nMensagens::KalvoSPeriodoSelecionado(ini, fim));
}

void TnFprDPTransacaoDetalhamento::GerarPrincAction(TnActionList &list, int host)
{
    // The action exists only for hosts that serve branch 7 or 51.
    if (!nRamoAtende({7, 51}, host))
        return;
    TnAction *a =
        nNovaActionClasse(list, L("TnFprDPTransacaoDetalhamento"), QString(), L("Transação - Detalhamento"), 3);
    a->SetImageIndex(52);
    // No menu entry: the dialog needs a line handed over by CriarDetalhamento, and
    // DepoisConfigurar raises an error when there is none.
    a->SetCriarMenu(false);
    a->SetControlaDireito(false);
}

void TnFprDPTransacaoDetalhamento::DataModuleCreate()
{
    TnDMPowerParam::DataModuleCreate();
    // Nothing is written here: the line is the model's, saved with its transaction.
    SetTransacaoExecucao(false);
    // One run is one edit of the line, so the dialog closes once Executar succeeds.
    SetFecharAposExecutar(true);
    TnpqPowerParam &p = npqPowerParam();
    p.SetCaption(L("Transação - Detalhamento"));
    // The shared counter gives the fields their screen order from the order of the calls below.
    // Inserting a field moves the later ones down by itself; the hidden parameters take no
    // position.
    int pos = 0;
    // Amounts are declared with the dictionary DICVALOR, which is also what OnParamChange looks
    // for when it reformats a typed amount. One declared otherwise would not get its cents back.
    const auto valor = [&](const char *alias, const char *caption, const char *separador = nullptr) {
        p.Add({.Alias = L(alias),
               .Caption = L(caption),
               .Position = ++pos,
               .Dicionario = L("DICVALOR"),
               .CaptionSeparador = separador ? L(separador) : QString()});
    };
    p.Add({.Alias = L("pCodigoEscrit"), .ParType = npqptHidden, .Dicionario = L("CodigoEscrit")});
    p.Add({.Alias = L("pTipoChamada"), .ParType = npqptHidden});
    p.Add({.Alias = L("pCodigoConta"),
           .Caption = L("Conta"),
           .Position = ++pos,
           .Dicionario = L("CODIGOCONTA"),
           .CaptionSeparador = L("Conta")});
    p.Add({.Alias = L("pDescrConta"), .Caption = L("Descrição da Conta"), .Position = ++pos, .Enabled = false});
    p.Add({.Alias = L("pCodigoMoeda"), .Caption = L("Moeda"), .Position = ++pos, .Enabled = false});
    p.Add({.Alias = L("pValorCotacao"), .Caption = L("Cotação"), .Position = ++pos, .Enabled = false});
    p.Add({.Alias = L("pHistorico"),
           .Caption = L("Histórico"),
           .Position = ++pos,
           .Requerid = true,
           .Dicionario = L("CODIGOHISTCTB"),
           .Consult = L("nMobDCHistoricoCtb"),
           .CaptionSeparador = L("Histórico")});
    p.Add({.Alias = L("pDescrHistorico"), .Caption = L("Descrição do Histórico"), .Position = ++pos, .Enabled = false});
    // The 250 limit matches the left(250) used wherever the complement is loaded into this field.
    p.Add({.Alias = L("pComplemento"), .Caption = L("Complemento"), .Position = ++pos, .MaxLength = 250});
    p.Add({.Alias = L("pDataOperacao"),
           .Caption = L("Data Operação"),
           .Position = ++pos,
           .Dicionario = L("DICDATA"),
           .CaptionSeparador = L("Lançamento")});
    valor("pValorConta", "Valor Operação");
    valor("pJuroConta", "Juros");
    valor("pMultaConta", "Multa");
    valor("pAcrescimoConta", "Acréscimo");
    valor("pTarifaConta", "Tarifa");
    valor("pTrocoConta", "Troco");
    p.Add(
        {.Alias = L("pDataDevTroco"), .Caption = L("Data Dev. Troco"), .Position = ++pos, .Dicionario = L("DICDATA")});
    valor("pDescontoConta", "Desconto");
    valor("pValorTotal", "Valor Total");
    p.Add({.Alias = L("pCodigoTitulo"), .Caption = L("Título"), .Position = ++pos, .CaptionSeparador = L("Título")});
    p.Add({.Alias = L("pDocumentoTitulo"), .Caption = L("Documento"), .Position = ++pos});
    p.Add({.Alias = L("pCodigoPessoaFin"), .Caption = L("Cliente/Fornecedor"), .Position = ++pos});
    p.Add({.Alias = L("pDataLcto"), .Caption = L("Lançamento"), .Position = ++pos, .Dicionario = L("DICDATA")});
    p.Add({.Alias = L("pDataVencto"), .Caption = L("Vencimento"), .Position = ++pos, .Dicionario = L("DICDATA")});
    valor("pValorTitulo", "Valor");
    p.Add({.Alias = L("pContaTitulo"), .Caption = L("Conta"), .Position = ++pos});
    p.Add({.Alias = L("pObservacaoTitulo"), .Caption = L("Observação"), .Position = ++pos});
}

// Resolves the shared transaction and the line before the panel is filled. FConta may still be
// null here; DepoisConfigurar is what refuses that.
void TnFprDPTransacaoDetalhamento::AntesConfigurar(QObject *form)
{
    TnDMPowerParam::AntesConfigurar(form);
    FTransacao = TTransacao::Compartilhar();
    FConta = Contexto<TConta>(L("pConta"));
    FTipoChamada = Param(L("pTipoChamada")).GetAsIntegerDef(0);
    // A line of a billing receipt's spread is edited through the received title's unified line.
    if (FConta && EhRecebimentoFaturamento() && (FConta->OrigemCaixa == 1 || FConta->OrigemCaixa == 3)) {
        const int unificada = FConta->HashUnificada > 0 ? FConta->HashUnificada : FConta->HashOrigem;
        if (TConta *u = unificada > 0 ? FTransacao->GetContaOrigemUnif(unificada) : nullptr)
            FConta = u;
    }
}

// True for TipoAcerto 7 with FinalidadeAcerto 1. It decides whether a value above the title's
// balance becomes change or an error, whether the change fields show, and whether Aplicar spreads
// the title again.
bool TnFprDPTransacaoDetalhamento::EhRecebimentoFaturamento() const
{
    return FTransacao && FTransacao->TipoAcerto == 7 && FTransacao->FinalidadeAcerto == 1;
}

// Brings fields and panel to the same empty state, so that nothing is carried over when the line
// has no account and MostrarConta returns early.
void TnFprDPTransacaoDetalhamento::LimparCampos()
{
    FCodigoConta = FCodigoMoeda = FCodigoHistorico = FModalidadeConta = 0;
    FValorCotacao = FValorConta = FJuroConta = FMultaConta = FTrocoConta = FDescontoConta = FTarifaConta = FValorTotal =
        Decimal();
    FDataDevTroco = QDate();
    FObservacao.clear();
    FDescrConta.clear();
    FDescrMoeda.clear();
    // The hidden parameters and the operation date are spared because CriarDetalhamento fills them
    // before the dialog opens; clearing them would lose the caller's date.
    for (TnpqParamItem *item : npqPowerParam().Items())
        if (!item->Oculto() && item->Alias().compare(L("pDataOperacao"), Qt::CaseInsensitive) != 0)
            item->Clear();
}

// FTemTitulo is set here and later switches on the balance check and the minimum charges, so this
// must run before any validation.
void TnFprDPTransacaoDetalhamento::MostrarTitulo()
{
    FTemTitulo = FConta->Titulo.TemTitulo();
    if (!FTemTitulo)
        return;
    CompletarTituloPagar(*FTransacao, *FConta);
    const TTitulo &t = FConta->Titulo;
    Param(L("pCodigoTitulo")).SetAsString(t.FCodigoTitulo.trimmed());
    Param(L("pDocumentoTitulo")).SetAsString(t.FDocumento);
    if (t.FCodigoPessoa > 0)
        Param(L("pCodigoPessoaFin")).SetAsInteger(t.FCodigoPessoa);
    Param(L("pDataLcto")).SetAsDate(t.FDataLcto);
    Param(L("pDataVencto")).SetAsDate(t.FDataVencto);
    // The field is captioned as the title's value but holds its open balance. ValidarSaldoTitulo
    // reads the limit back from this field and not from the model, so the two compare amounts
    // rounded to cents.
    Param(L("pValorTitulo")).SetAsString(TextoValor(t.FSaldo));
    if (t.FCodigoConta > 0)
        Param(L("pContaTitulo")).SetAsInteger(t.FCodigoConta);
    Param(L("pObservacaoTitulo")).SetAsString(t.FObservacao.left(250));
}

// Copies the line to the panel. Currency, rate, description and modality are also kept in fields,
// because Aplicar writes those back even when the user never touches the account; without them a
// line in a foreign currency would be saved with currency 0 and rate 1.
void TnFprDPTransacaoDetalhamento::MostrarConta()
{
    const TConta &c = *FConta;
    // A line with no account yet keeps the cleared panel, and AplicarHabilitacao then lets the
    // user choose one.
    if (c.CodigoConta <= 0)
        return;
    FCodigoConta = c.CodigoConta;
    FDescrConta = c.DescrConta;
    FCodigoMoeda = c.Moeda;
    FDescrMoeda = c.NomeMoeda;
    FValorCotacao = c.Cotacao;
    FModalidadeConta = c.ModalidadeConta;
    Param(L("pCodigoConta")).SetAsInteger(c.CodigoConta);
    Param(L("pDescrConta")).SetAsString(c.DescrConta);
    Param(L("pCodigoMoeda")).SetAsString(c.Moeda == 0 ? L("0 - Real") : L("%1 - %2").arg(c.Moeda).arg(c.NomeMoeda));
    Param(L("pValorCotacao")).SetAsString(c.Cotacao.ToString().replace(u'.', u','));
    Param(L("pValorConta")).SetAsString(TextoValor(c.ValorConta));
    Param(L("pJuroConta")).SetAsString(TextoValor(c.Juro));
    Param(L("pMultaConta")).SetAsString(TextoValor(c.Multa));
    Param(L("pDescontoConta")).SetAsString(TextoValor(c.Desconto));
    Param(L("pTarifaConta")).SetAsString(TextoValor(c.Tarifa));
    Param(L("pAcrescimoConta")).SetAsString(TextoValor(c.Acrescimo));
    Param(L("pTrocoConta")).SetAsString(TextoValor(c.Troco));
    // The return date means something only when there is change, so a date on a line without
    // change is not shown.
    if (c.Troco > Decimal())
        Param(L("pDataDevTroco")).SetAsDate(c.DataDevTroco);
    if (c.CodigoHistorico > 0)
        Param(L("pHistorico")).SetAsInteger(c.CodigoHistorico);
    RecalcularTotal();
}

// The order matters: clear, show the title, show the account, and only then attach the handlers,
// so that this first filling does not run the rules meant for the user's typing.
void TnFprDPTransacaoDetalhamento::DepoisConfigurar(QObject *form)
{
    TnDMPowerParam::DepoisConfigurar(form);
    if (!FConta)
        throw EnException(L("Nenhuma linha da transação foi informada para o detalhamento."));
    LimparCampos();
    MostrarTitulo();
    MostrarConta();
    npqPowerParam().OnParamChange = [this](TnpqPowerParam &, TnpqParamItem &item) {
        // The alias is lowered once, so the names compared below must be written in lower case.
        const QString a = item.Alias().toLower();
        // An amount is shown back with its cents.
        if (item.Dicionario() == L("DICVALOR") && !item.IsEmpty())
            item.SetAsString(TextoValor(item.GetAsDecimal()));
        if (a == L("pcodigoconta")) {
            AlterarConta();
        } else if (a == L("pvalorconta")) {
            // The balance check comes first because it may set the change; the total and the
            // return date's rule then work on the settled values.
            ValidarSaldoTitulo(false);
            RecalcularTotal();
            RegraDataTroco();
        } else if (a == L("ptrococonta")) {
            RecalcularTotal();
            RegraDataTroco();
        } else if (a == L("pjuroconta") || a == L("pmultaconta") || a == L("pdescontoconta") ||
                   a == L("ptarifaconta") || a == L("pacrescimoconta") || a == L("pdatadevtroco")) {
            RecalcularTotal();
        } else if (a == L("phistorico")) {
            AlterarHistorico();
        }
    };
    // The description is refreshed on leaving the field as well, which covers an exit without a
    // change of the code.
    npqPowerParam().OnParamExit = [this](TnpqPowerParam &, TnpqParamItem &item) {
        if (item.Alias().compare(L("pHistorico"), Qt::CaseInsensitive) == 0)
            MostrarDescricaoHistorico();
    };
    AplicarHabilitacao();
    // The line's own complement is loaded first, since SincronizarComplementoDestino may replace
    // it with that of the first origin line.
    Param(L("pComplemento")).SetAsString(FConta->Observacao.left(250));
    MostrarDescricaoHistorico();
    SincronizarComplementoDestino();
}

// Starts from the general state and narrows it. The order of the steps counts, because later ones
// override earlier ones on the same field.
void TnFprDPTransacaoDetalhamento::AplicarHabilitacao()
{
    const TTransacao &t = *FTransacao;
    for (const QString &alias : kTitulo)
        EdEnabledField(alias, false);
    for (const char *alias : {"pDescrConta", "pCodigoMoeda", "pValorCotacao", "pValorTotal", "pDescrHistorico",
                              "pAcrescimoConta", "pTrocoConta"})
        EdEnabledField(L(alias), false);
    // The account can be chosen only while the line has none; once set, it is fixed in this
    // dialog.
    EdEnabledField(L("pCodigoConta"), FConta->CodigoConta <= 0);
    // For product 0 the operation date is editable and required, and ValidarDado checks it against
    // the selected period under the same condition. For other products the date given by the
    // caller stands.
    const bool edicao0 = PegarProduto() == 0;
    EdEnabledField(L("pDataOperacao"), edicao0);
    EdRequiredField(L("pDataOperacao"), edicao0);
    EdVisibleField(L("pAcrescimoConta"), PegarProduto() == 2 && t.TipoAcerto == 6);
    // Change exists only on the origin side of a billing receipt. The amount itself stays
    // disabled, since ValidarSaldoTitulo works it out.
    const bool trocoVisivel = FTipoChamada == tcOrigem && EhRecebimentoFaturamento();
    EdVisibleField(L("pTrocoConta"), trocoVisivel);
    EdVisibleField(L("pDataDevTroco"), trocoVisivel);
    RegraDataTroco();
    const bool encargos = FTipoChamada == tcOrigem && (t.FinalidadeAcerto == 1 || t.FinalidadeAcerto == 2);
    for (const QString &alias : kEncargos)
        EdEnabledField(alias, encargos);
    // Must stay last: it locks the whole panel over whatever the rules above enabled.
    // RegraDataTroco tests the same flag, as it can run again later and would otherwise reopen the
    // date.
    if (t.DesabilitarOrigem)
        for (TnpqParamItem *item : npqPowerParam().Items())
            item->SetEnabled(false);
}

// Value plus interest, increase and fine, less discount: 100 + 5 + 0 + 2 - 10 gives 97. The fee
// and the change do not enter the sum.
void TnFprDPTransacaoDetalhamento::RecalcularTotal()
{
    const auto v = [this](const char *alias) { return Param(L(alias)).GetAsDecimal(); };
    FValorTotal = v("pValorConta") + v("pJuroConta") + v("pAcrescimoConta") + v("pMultaConta") - v("pDescontoConta");
    Param(L("pValorTotal")).SetAsString(TextoValor(FValorTotal));
}

// Keeps the return date in step with the change: required when there is change, emptied when there
// is none. Outside a billing receipt it does nothing.
void TnFprDPTransacaoDetalhamento::RegraDataTroco()
{
    if (!EhRecebimentoFaturamento())
        return;
    const bool temTroco = Param(L("pTrocoConta")).GetAsDecimal() > Decimal();
    EdEnabledField(L("pDataDevTroco"), temTroco && !FTransacao->DesabilitarOrigem);
    EdRequiredField(L("pDataDevTroco"), temTroco);
    if (!temTroco)
        Param(L("pDataDevTroco")).Clear();
    else if (Param(L("pDataDevTroco")).IsEmpty())
        Param(L("pDataDevTroco"))
            .SetAsDate(Param(L("pDataOperacao")).GetAsDate().isValid() ? Param(L("pDataOperacao")).GetAsDate()
                                                                       : FTransacao->DataTransacao);
}

// Compares the typed value with the title's balance. With a balance of 100 and a value of 120, a
// billing receipt gets change of 20,00, while any other transaction is refused with an error on
// the value. With excecaoLocacao, TipoAcerto 5 skips the check.
void TnFprDPTransacaoDetalhamento::ValidarSaldoTitulo(bool excecaoLocacao)
{
    if (!FTemTitulo || (excecaoLocacao && FTransacao->TipoAcerto == 5))
        return;
    const Decimal saldo = Param(L("pValorTitulo")).GetAsDecimal();
    // A balance of zero or less sets no limit, and the change is left as it is.
    if (saldo <= Decimal())
        return;
    const Decimal valor = Param(L("pValorConta")).GetAsDecimal();
    if (valor > saldo) {
        if (!EhRecebimentoFaturamento())
            throw EnField(L("pValorConta"), TFprMensagens::ContaMaiorQueTitulo(saldo));
        Param(L("pTrocoConta")).SetAsString(TextoValor(valor - saldo));
    } else if (EhRecebimentoFaturamento()) {
        Param(L("pTrocoConta")).SetAsString(TextoValor(Decimal()));
        Param(L("pDataDevTroco")).Clear();
    }
    RegraDataTroco();
}

// Looks the account up and checks it before any field is assigned, so an error leaves the previous
// account's data whole in the fields.
void TnFprDPTransacaoDetalhamento::AlterarConta()
{
    const int conta = Param(L("pCodigoConta")).GetAsIntegerDef(0);
    if (conta <= 0)
        return;
    const std::optional<TnContaCds> cadastro = nFprPegarConta(conta);
    if (!cadastro)
        throw EnField(L("pCodigoConta"), TFprMensagens::ContaNaoLocalizada());
    // Only accounts of TipoConta 2 can be chosen here.
    if (cadastro->TipoConta != 2)
        throw EnField(L("pCodigoConta"), TFprMensagens::ContaAnalitica());
    const int modalidade = cadastro->ModalidadeConta;
    int moeda = 0;
    QString nomeMoeda;
    // Only modality 5 carries a currency of its own; every other account works in currency 0,
    // shown as "0 - Real", at a rate of 1.
    Decimal cotacao(1);
    if (modalidade == 5) {
        moeda = cadastro->CodigoMoeda;
        nomeMoeda = TTransacao::PegarNomeMoeda(moeda);
        // The rate is that of the transaction's date, not of the operation date on the panel.
        // Without a rate the account is refused.
        const std::optional<Decimal> c = TTransacao::PegarCotacao(moeda, FTransacao->DataTransacao);
        if (!c)
            throw EnField(L("pCodigoConta"), TFprMensagens::MoedaSemCotacao(nomeMoeda, FTransacao->DataTransacao));
        cotacao = *c;
    }
    FCodigoConta = conta;
    FModalidadeConta = modalidade;
    FCodigoMoeda = moeda;
    FDescrMoeda = nomeMoeda;
    FValorCotacao = cotacao;
    FDescrConta = cadastro->DescrConta.trimmed();
    Param(L("pDescrConta")).SetAsString(FDescrConta);
    Param(L("pCodigoMoeda")).SetAsString(moeda == 0 ? L("0 - Real") : L("%1 - %2").arg(moeda).arg(nomeMoeda));
    Param(L("pValorCotacao")).SetAsString(cotacao.ToString().replace(u'.', u','));
    // A line with no account receives it at once, before Executar; a line that has one is changed
    // only by Aplicar.
    if (FConta->CodigoConta <= 0) {
        FTransacao->SetCodigoConta(*FConta, conta);
        FConta->ModalidadeConta = modalidade;
    }
}

void TnFprDPTransacaoDetalhamento::AlterarHistorico()
{
    const int codigo = Param(L("pHistorico")).GetAsIntegerDef(0);
    // Leaving when the code is the same protects the complement the user typed, which is cleared
    // below on a real change.
    if (codigo == FConta->CodigoHistorico)
        return;
    // A blank code counts as 0 and is accepted without a query; only a positive code must exist.
    if (codigo > 0 && !nDMSQLDataSet::PegarTemRegistro(L("FPRHISTORICO"), L("CODIGOHISTCTB = ?"), {codigo}))
        throw EnField(L("pHistorico"), TFprMensagens::HistoricoNaoLocalizado());
    FConta->Observacao.clear();
    // The line takes the new code before SincronizarComplementoDestino runs, since that method
    // compares the line's code with the first origin line's. The complement is cleared earlier so
    // the copied one is not wiped.
    FConta->CodigoHistorico = codigo;
    FTransacao->TemAlteracao = true;
    Param(L("pComplemento")).Clear();
    SincronizarComplementoDestino();
    MostrarDescricaoHistorico();
}

void TnFprDPTransacaoDetalhamento::MostrarDescricaoHistorico()
{
    Param(L("pDescrHistorico")).SetAsString(DescricaoHistorico(Param(L("pHistorico")).GetAsIntegerDef(0)));
}

// Lets a destination line repeat the complement of the first origin line when there is one obvious
// source: a single selected title for FinalidadeAcerto 1 or 2, or a single origin line for 3. Both
// lines must also have the same history code. In any other case the complement stays as it is.
void TnFprDPTransacaoDetalhamento::SincronizarComplementoDestino()
{
    const TTransacao &t = *FTransacao;
    if (FTipoChamada != tcDestino || t.Origem.empty())
        return;
    const bool umTitulo = (t.FinalidadeAcerto == 1 || t.FinalidadeAcerto == 2) && t.QuantidadeTituloSelecionado() == 1;
    const bool umaOrigem = t.FinalidadeAcerto == 3 && t.Origem.size() == 1;
    const TConta &primeira = *t.Origem.front();
    if (!(umTitulo || umaOrigem) || primeira.CodigoHistorico != FConta->CodigoHistorico)
        return;
    // For FinalidadeAcerto 3 both texts stay empty and therefore match, so the complement is
    // copied without reading the settings.
    QString contra, proprio;
    if (t.FinalidadeAcerto != 3) {
        const bool credito = t.FinalidadeAcerto == 1;
        contra = nValor::AsString(
            nFprCfgFinanceiro(t.CodigoEscrit, credito ? L("COMPLHISTCONTCRED") : L("COMPLHISTCONTDEB")));
        proprio = nValor::AsString(nFprCfgFinanceiro(t.CodigoEscrit, credito ? L("COMPLHISTCRED") : L("COMPLHISTDEB")));
    }
    // The office's two complement settings are compared by their letters and digits alone. When
    // they differ, the counterpart has its own wording and the origin's text must not replace it.
    if (Nutil::LimparStrToAlphaNumeric(contra).trimmed() != Nutil::LimparStrToAlphaNumeric(proprio).trimmed())
        return;
    FConta->Observacao = primeira.Observacao;
    Param(L("pComplemento")).SetAsString(primeira.Observacao.left(250));
}

// Repeats the checks of the change handlers, so values that reach the panel without typing, as
// through DetalharSemJanela, are held to the same lookups before Executar.
void TnFprDPTransacaoDetalhamento::ValidarDado()
{
    TnDMPowerParam::ValidarDado();
    const int conta = Param(L("pCodigoConta")).GetAsIntegerDef(0);
    if (conta > 0) {
        const std::optional<TnContaCds> cadastro = nFprPegarConta(conta);
        if (!cadastro)
            throw EnField(L("pCodigoConta"), TFprMensagens::ContaNaoLocalizada());
        if (cadastro->TipoConta == 1)
            throw EnField(L("pCodigoConta"), TFprMensagens::ContaAnalitica());
    }
    ValidarSaldoTitulo(false);
    // A blank or hidden history is not looked up. A code that gives no integer is searched as -1.
    if (Param(L("pHistorico")).Visible() && !Param(L("pHistorico")).IsEmpty() &&
        !nDMSQLDataSet::PegarTemRegistro(L("FPRHISTORICO"), L("CODIGOHISTCTB = ?"),
                                         {Param(L("pHistorico")).GetAsIntegerDef(-1)}))
        throw EnField(L("pHistorico"), TFprMensagens::HistoricoNaoLocalizado());
    const TTitulo &tit = FConta->Titulo;
    // For a title of origin 2 the charges may be raised but not lowered: with interest of 12,00 on
    // the instalment, 11,99 is refused and 12,00 passes. The limits were loaded by
    // CompletarTituloPagar.
    if (FTemTitulo && tit.FOrigemDoc == 2) {
        if (Param(L("pJuroConta")).GetAsDecimal() < tit.FJuro)
            throw EnField(L("pJuroConta"), TFprMensagens::JurosMenorQueNegociacao(tit.FJuro));
        if (Param(L("pMultaConta")).GetAsDecimal() < tit.FMulta)
            throw EnField(L("pMultaConta"), TFprMensagens::MultaMenorQueNegociacao(tit.FMulta));
        if (Param(L("pDescontoConta")).GetAsDecimal() < tit.FDesconto)
            throw EnField(L("pDescontoConta"), TFprMensagens::DescontoMenorQueNegociacao(tit.FDesconto));
    }
    if (PegarProduto() == 0)
        ValidarLancamentoPeriodoDentroSelecionado(Param(L("pDataOperacao")).GetAsDate(), L("pDataOperacao"));
}

void TnFprDPTransacaoDetalhamento::Executar()
{
    TnDMPowerParam::Executar();
    Aplicar();
}

// Copies the panel to the fields, from which Aplicar then writes the line.
void TnFprDPTransacaoDetalhamento::LerPainel()
{
    // A blank amount leaves the field as it was, which after LimparCampos is zero. A blank account
    // likewise keeps the one MostrarConta or AlterarConta stored.
    const auto dec = [this](const char *alias, Decimal &destino) {
        if (!Param(L(alias)).IsEmpty())
            destino = Param(L(alias)).GetAsDecimal();
    };
    if (!Param(L("pCodigoConta")).IsEmpty())
        FCodigoConta = Param(L("pCodigoConta")).GetAsIntegerDef(0);
    dec("pValorConta", FValorConta);
    dec("pJuroConta", FJuroConta);
    dec("pMultaConta", FMultaConta);
    dec("pDescontoConta", FDescontoConta);
    dec("pTarifaConta", FTarifaConta);
    dec("pTrocoConta", FTrocoConta);
    dec("pValorTotal", FValorTotal);
    FDataDevTroco = Param(L("pDataDevTroco")).GetAsDate();
    FCodigoHistorico = Param(L("pHistorico")).GetAsIntegerDef(0);
    FObservacao = Param(L("pComplemento")).GetAsString();
    // Description and modality are read again from the account's record so they belong to the code
    // that is about to be written.
    if (FCodigoConta > 0) {
        if (const std::optional<TnContaCds> cadastro = nFprPegarConta(FCodigoConta)) {
            FDescrConta = cadastro->DescrConta.trimmed();
            FModalidadeConta = cadastro->ModalidadeConta;
        }
    }
}

// Writes the panel to the model's line, in this order: check, read, assign, offer to repeat the
// history, spread the title, recalculate the totals. Nothing goes to the database here.
void TnFprDPTransacaoDetalhamento::Aplicar()
{
    ValidarSaldoTitulo(true);
    LerPainel();
    // Without an account the line is left untouched and the transaction is not marked as changed.
    if (FCodigoConta <= 0)
        return;
    TTransacao &t = *FTransacao;
    TConta &c = *FConta;
    // Kept before the assignments below, to tell afterwards whether the history or complement
    // changed in this step.
    const int historicoAntes = c.CodigoHistorico;
    const QString complementoAntes = c.Observacao;
    c.CodigoEscrit = t.CodigoEscrit;
    // The account is set first and its description, currency, rate and modality after it, so the
    // dialog's values are the ones that stand.
    t.SetCodigoConta(c, FCodigoConta);
    c.DescrConta = FDescrConta;
    c.Moeda = FCodigoMoeda;
    c.NomeMoeda = FDescrMoeda;
    // A rate of zero would be no use as a factor, so a missing one becomes 1.
    c.Cotacao = FValorCotacao > Decimal() ? FValorCotacao : Decimal(1);
    c.ModalidadeConta = FModalidadeConta;
    c.Juro = FJuroConta;
    c.Multa = FMultaConta;
    c.Desconto = FDescontoConta;
    c.Tarifa = FTarifaConta;
    c.Troco = FTrocoConta;
    // The date is dropped when there is no change, so the line never carries a return date on its
    // own.
    c.DataDevTroco = FTrocoConta > Decimal() ? FDataDevTroco : QDate();
    c.CodigoHistorico = FCodigoHistorico;
    c.Observacao = FObservacao;
    // A line whose Operacao is 1 keeps it; any other becomes 2.
    if (c.Operacao != 1)
        c.Operacao = 2;
    // The value is set once currency and rate are already on the line.
    t.SetValorConta(c, FValorConta);
    // Repeating the history makes sense only with several titles: more than one selected for
    // FinalidadeAcerto 1 or 2, or at least two origin lines for 3. The question is asked only if
    // code or complement changed, and a yes overwrites both on every origin line.
    const bool varios = ((t.FinalidadeAcerto == 1 || t.FinalidadeAcerto == 2) && t.QuantidadeTituloSelecionado() > 1) ||
                        (t.FinalidadeAcerto == 3 && t.Origem.size() >= 2);
    if (varios && (historicoAntes != c.CodigoHistorico || complementoAntes != c.Observacao) &&
        Confirmar(L("Deseja replicar o histórico para os dos demais títulos?")))
        for (const auto &o : t.Origem) {
            o->CodigoHistorico = c.CodigoHistorico;
            o->Observacao = c.Observacao;
        }
    // A received billing title is spread again over its lines with what the user gave it.
    if (EhRecebimentoFaturamento() && t.GetContaOrigemUnif(c.HashCode) == &c) {
        TnGerenciadorTitulosRecebFat g;
        g.Transacao = &t;
        g.ContaUnificada = &c;
        g.SetarTitulo();
    }
    t.TemAlteracao = true;
    // Comes last, so the totals include both the edited line and the lines the spread may have
    // changed.
    t.RecalcularTotais();
}

namespace
{
// Prepares the dialog for both launchers. AntesConfigurar reads the parameters and the context, so
// they must be set before it is shown or run. The line is passed by address, not copied: it must
// outlive the returned object.
std::unique_ptr<TnDMPowerParam> CriarDetalhamento(TConta &conta, int tipoChamada, const QDate &data)
{
    TTransacao &t = TTransacao::GetInstance();
    auto dp = CriarDMNovoAs<TnDMPowerParam>(L("TnFprDPTransacaoDetalhamento"));
    if (!dp)
        throw EnException(L("Classe não registrada: TnFprDPTransacaoDetalhamento"));
    dp->Param(L("pCodigoEscrit")).SetAsInteger(t.CodigoEscrit);
    dp->Param(L("pTipoChamada")).SetAsInteger(tipoChamada);
    dp->Param(L("pDataOperacao")).SetAsDate(data);
    dp->SetContexto(L("pConta"), &conta);
    return dp;
}
} // namespace

// Runs the same dialog without a window, with the values given as texts. A failed run comes back
// as a result, turned into an exception here so the caller cannot miss it.
void DetalharSemJanela(TConta &conta, int tipoChamada, const QDate &data, const QStringList &valores)
{
    auto dp = CriarDetalhamento(conta, tipoChamada, data);
    const TnResultadoExecucao r = nExecutarProcessoSemJanela(*dp, valores);
    if (!r.Ok())
        throw EnException(r.Mensagem);
}

// Shows the dialog and returns the operation date left on the panel, or the caller's own date when
// that one is empty or invalid.
QDate AbrirDetalhamento(TConta &conta, int tipoChamada, const QDate &data)
{
    auto dp = CriarDetalhamento(conta, tipoChamada, data);
    nExibirModal(*dp, 950, 715);
    const QDate resultado = dp->Param(L("pDataOperacao")).GetAsDate();
    // The dialog may have ended on another line standing for this one: its charges come back here.
    if (auto *detalhe = qobject_cast<TnFprDPTransacaoDetalhamento *>(dp.get());
        detalhe && detalhe->Conta() && detalhe->Conta() != &conta) {
        const TConta &fim = *detalhe->Conta();
        conta.Juro = fim.Juro;
        conta.Multa = fim.Multa;
        conta.Desconto = fim.Desconto;
        conta.Tarifa = fim.Tarifa;
        conta.Troco = fim.Troco;
    }
    return resultado.isValid() ? resultado : data;
}

// The class is found by its registered name at run time, so a misspelt name still compiles and
// fails only here, when the list is opened.
void AbrirListaTitulos(const QString &classe)
{
    auto dp = CriarDMNovoAs<TnDMPowerParam>(classe);
    if (!dp)
        throw EnException(L("Classe não registrada: %1").arg(classe));
    nExibirModal(*dp, 1000, 700);
}

void AbrirTitulosLocacao()
{
    AbrirListaTitulos(L("TnFprDPTransacaoTituloLocacao"));
}

void AbrirTitulosVenda()
{
    AbrirListaTitulos(L("TnFprDPTransacaoTituloVenda"));
}

void AbrirTitulosIncorporacao()
{
    AbrirListaTitulos(L("TnFprDPTransacaoTituloIncorporacao"));
}

void AbrirTitulosFatCR()
{
    AbrirListaTitulos(L("TnFprDPTransacaoTituloFatCR"));
}

void AbrirTitulosFatNF()
{
    AbrirListaTitulos(L("TnFprDPTransacaoTituloFatNF"));
}

// Registers the class under the name CriarDetalhamento asks for; without it, both launchers end in
// the "não registrada" error.
KALVO_REGISTER_CLASS(TnFprDPTransacaoDetalhamento);
