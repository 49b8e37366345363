// Payables: headers, their instalments and payments.
#include "financial/transactions/FprDMFPRContaPagarCab.h"
#include "financial/transactions/FprReciboTransacao.h"
#include "framework/finance/ListaCds.h"

#include "framework/core/Dialogs.h"
#include "framework/core/Exceptions.h"
#include "framework/core/Literal.h"
#include "framework/data/Connection.h"
#include "framework/data/Nutildb.h"
#include "framework/data/SQLDataSet.h"
#include "framework/finance/CabecalhoTitulos.h"
#include "framework/finance/FprDireitos.h"
#include "framework/finance/FprMensagens.h"
#include "framework/finance/Parcelamento.h"
#include "framework/finance/TitulosLado.h"
#include "framework/finance/TitulosPagar.h"
#include "framework/finance/Transacao.h"
#include "framework/modules/ExibirModal.h"
#include "framework/modules/FormModel.h"
#include "framework/modules/PowerParam.h"
#include "framework/reports/RelatorioTabela.h"

namespace
{

const QString kCaption = L("Contas a Pagar");

// Reads a value that may be null as an integer, null giving 0; PagarAVista uses it for the person
// and account codes of the delta.
int Inteiro(const QVariant &v, const QString &campo)
{
    return nValor::IsNull(v) ? 0 : nValor::AsInteger(v, campo);
}

using nFprCabecalhoTitulos::CampoDeEscritorio;

// Shared by the header, its instalments and the browse, so that the three show the same text for a
// status. A new header starts at 1.
const QStringList kSituacoes = {L("Aberto=1"), L("Parcial=2"), L("Quitado=3")};

} // namespace

// ---------------------------------------------------------------- header

QString TnFprDMFPRContaPagarCab::PegarVerificaSelecao()
{
    // The header browse is narrowed by office, and except in product 2 also by a range of issue
    // dates.
    return PegarProduto() == 2 ? L("CODIGOESCRIT")
                               : L("CodigoEscrit;DataLancamentoPagCab_MAIORIGUAL;DataLancamentoPagCab_MENORIGUAL");
}

TnRecursoDM TnFprDMFPRContaPagarCab::Recurso()
{
    TnRecursoDM r;
    r.Tabela = L("FPRCONTAPAGARCAB");
    r.Caption = kCaption;
    r.CadCons = L("TnFprDCFPRContaPagarCab");
    r.DefAdic.Ordem = L("CODIGOESCRIT;CODIGOPAGARCAB");
    r.Menu({51}, L("02 Movimentos"), kCaption, 40);
    // last() is the entry the preceding Menu call added, so each of these settings has to follow
    // its own call.
    r.DefAdic.Menus.last().imagem = 185;
    r.Menu({7}, L("02 Movimentos\\03 Financeiro"), kCaption, 35);
    r.DefAdic.Menus.last().separador = true;
    nFprTitulosLado::CamposDocumento(r, nFprLadoPagar());
    nFprTitulosLado::CamposPlano(r, nFprLadoPagar());
    r.Campo(L("SITUACAOPAG")).Label(L("Situação")).Combo(kSituacoes);
    r.Campo(L("CODIGOHISTCTB")).Label(L("Histórico")).Oculto();
    return r;
}

// Adapts the form once the inherited set-up is done: office and status fields, the buttons, then
// the two detail pages. The fields are looked up first because a form may come without their
// controls.
void TnFprDMFPRContaPagarCab::DepoisConfigurar(TnFormModel &form)
{
    TnDMClientDataSet::DepoisConfigurar(form);
    if (PegarProduto() != 0 && form.EdFindFieldControl(L("CODIGOESCRIT")))
        EdVisibleField(L("CODIGOESCRIT"), false);
    // The status is not typed: the insert handler starts it at 1, and nClientDataSetBeforePost
    // fills it in if it is null.
    if (form.EdFindFieldControl(L("SITUACAOPAG")))
        EdReadOnlyField(L("SITUACAOPAG"), true);
    form.AdicionarBotao({.Nome = L("GerarParcelamento"),
                         .Caption = L("Gerar Parcelamento"),
                         .Hint = L("Gera as parcelas da conta a pagar ao gravar"),
                         .Atalho = L("F6"),
                         .OnClick = [this] { GerarParcelamento(); }});
    // Offered in product 0 only. ReplicarContaPagar tests the product again, since it can be
    // invoked without this button.
    if (PegarProduto() == 0)
        form.AdicionarBotao({.Nome = L("ReplicarContaPagar"),
                             .Caption = L("Replicar conta a pagar"),
                             .Hint = L("Replica a conta a pagar de uma parcela para os meses seguintes"),
                             .Atalho = L("Ctrl+R"),
                             .OnClick = [this] { ReplicarContaPagar(); }});
    form.AdicionarBotao({.Nome = L("IntegracaoContabil"),
                         .Caption = L("Integração Contábil"),
                         .Hint = L("Mostra os lançamentos contábeis da conta a pagar"),
                         .Atalho = L("Ctrl+I"),
                         .OnClick = [this] { AbrirIntegracaoContabil(); }});
    const int paginas = CriarPageControl();
    // Both details hang on the header's whole key, office and code; the code alone would not do,
    // as the office is part of the key.
    CriarDetalhe(L("TnFprDMFPRCONTAPAGAR"), L("CODIGOESCRIT;CODIGOPAGARCAB"), L("Parcelamento"), paginas);
    CriarDetalhe(L("TnFprDMFPRCONTAPAGARBAIXA"), L("CODIGOESCRIT;CODIGOPAGARCAB"), L("Pagamentos"), paginas);
}

// A row being inserted has no payments yet, so the first test settles it without a query. A stored
// header is closed as soon as a payment of it is found.
bool TnFprDMFPRContaPagarCab::ContaEditavel() const
{
    return nClientDataSet()->State() == dsInsert ||
           !nFprContaPagar::TemPagamento(Conexao(), Campo(L("CODIGOESCRIT"))->AsInteger(),
                                         Campo(L("CODIGOPAGARCAB"))->AsInteger());
}

// A cash payable has exactly one instalment, a count ConfigurarAutoValor sets, so the field is
// closed to typing. Neither argument matters to this rule.
void TnFprDMFPRContaPagarCab::RegrasLado(bool, bool)
{
    if (Campo(L("TIPOVENCTOCAB"))->AsInteger() == nFprParcelamento::VenctoAVista)
        EdEnabledField(L("PARCELASCAB"), false);
}

// A change of due-date kind first sets the values that follow from it, and only then are the
// enabling rules applied, so that they see the new values. The sender may be null, in which case
// only the rules run.
void TnFprDMFPRContaPagarCab::ConfigurarCampo(TnField *sender)
{
    TnDMClientDataSet::ConfigurarCampo(sender);
    if (sender && sender->FieldName().compare(L("TIPOVENCTOCAB"), Qt::CaseInsensitive) == 0)
        ConfigurarAutoValor(sender);
    RegrasHabilitacao();
}

// Gives a cash payable its fixed values: one instalment and, when none was entered, a due date. It
// can be called repeatedly, also through AntesConferir with a null sender, because it changes only
// what is not yet right.
void TnFprDMFPRContaPagarCab::ConfigurarAutoValor(TnField *sender)
{
    TnDMClientDataSet::ConfigurarAutoValor(sender);
    // Fields can be written only while the row is being inserted or edited.
    if (nClientDataSet()->State() == dsBrowse || nClientDataSet()->State() == dsInactive)
        return;
    if (!Campo(L("TIPOVENCTOCAB"))->IsNull() &&
        Campo(L("TIPOVENCTOCAB"))->AsInteger() == nFprParcelamento::VenctoAVista) {
        if (Campo(L("PARCELASCAB"))->AsInteger() != 1)
            Campo(L("PARCELASCAB"))->SetAsInteger(1);
        // A due date already there is kept. Otherwise the issue date is taken, or the entry date
        // when there is no issue date: issued on the 10th and entered on the 12th gives the 10th.
        // With neither, it stays null.
        if (Campo(L("DATAVENCTOPAGCAB"))->IsNull()) {
            const TnField *origem = !Campo(L("DATALANCAMENTOPAGCAB"))->IsNull() ? Campo(L("DATALANCAMENTOPAGCAB"))
                                                                                : Campo(L("DATAENTRADAPAGCAB"));
            if (!origem->IsNull())
                Campo(L("DATAVENCTOPAGCAB"))->SetAsDate(origem->AsDate());
        }
    }
}

void TnFprDMFPRContaPagarCab::nClientDataSetAfterInsert()
{
    TnFprDMTitulosCab::nClientDataSetAfterInsert();
    Campo(L("SITUACAOPAG"))->SetAsInteger(1);
}

// Equal dates pass, and the comparison is skipped when either date is null. The duplicate check
// comes last because it may ask the user a question, which is pointless for a row that fails
// another check.
void TnFprDMFPRContaPagarCab::ValidarDado()
{
    TnFprDMTitulosCab::ValidarDado();
    if (!Campo(L("DATALANCAMENTOPAGCAB"))->IsNull() && !Campo(L("DATAVENCTOPAGCAB"))->IsNull() &&
        Campo(L("DATALANCAMENTOPAGCAB"))->AsDate() > Campo(L("DATAVENCTOPAGCAB"))->AsDate())
        throw EnField(L("DATAVENCTOPAGCAB"),
                      L("O Data do Primeiro Vencimento das Parcelas não Pode ser Anterior a Data de Emissão"));
    VerificarDuplicidade();
}

// Looks for another payable of the same office and person with the same document data. Only the
// filled fields join the condition, and all of them must match: number 120 with series 1 does not
// match number 120 with series 2.
void TnFprDMFPRContaPagarCab::VerificarDuplicidade()
{
    QString condicao = L("CODIGOESCRIT = ? and CODIGOPESSOAFIN = ?");
    QVariantList params = {Campo(L("CODIGOESCRIT"))->Value(), Campo(L("CODIGOPESSOAFIN"))->Value()};
    // A stored row would otherwise find itself; a new one may have no code yet and needs no
    // exclusion.
    if (!Campo(L("CODIGOPAGARCAB"))->IsNull()) {
        condicao += L(" and CODIGOPAGARCAB <> ?");
        params << Campo(L("CODIGOPAGARCAB"))->Value();
    }
    bool algum = false;
    const TnField *numero = Campo(L("NUMERONF"));
    // A number of 0 counts as not filled in, so payables without a document number are not taken
    // for duplicates of each other.
    if (!numero->IsNull() && numero->AsInteger() != 0) {
        condicao += L(" and NUMERONF = ?");
        params << numero->Value();
        algum = true;
    }
    for (const char *c : {"SERIENF", "CHAVENFECAB"}) {
        // Blanks alone count as empty, but the value bound is the field's own text, untrimmed.
        const QString v = Campo(L(c))->AsString().trimmed();
        if (!v.isEmpty()) {
            condicao += L(" and %1 = ?").arg(L(c));
            params << Campo(L(c))->AsString();
            algum = true;
        }
    }
    // With no document field filled, office and person alone would match every other payable of
    // that person, so the search is not made.
    if (!algum || !nDMSQLDataSet::PegarTemRegistro(L("FPRCONTAPAGARCAB"), condicao, params, &Conexao()))
        return;
    // The answer is the button's position: 0 is "Sim" and lets the save go on; anything else
    // aborts it.
    if (Ndialogs::nMessageDlg(L("Documento em duplicidade, deseja continuar?"), mtConfirmation, {L("Sim"), L("Não")}) !=
        0)
        Abort();
}

void TnFprDMFPRContaPagarCab::nClientDataSetBeforePost()
{
    TnDMClientDataSet::nClientDataSetBeforePost();
    if (Campo(L("SITUACAOPAG"))->IsNull())
        Campo(L("SITUACAOPAG"))->SetAsInteger(1);
    // A new cash payable is paid with its save: the account is asked now, before the write begins.
    FContaPagamento = 0;
    // Edits and imports are not asked and keep the 0 set above, so an account chosen for an
    // earlier save is never used again.
    if (nClientDataSet()->State() == dsInsert && !Importacao() &&
        Campo(L("TIPOVENCTOCAB"))->AsInteger() == nFprParcelamento::VenctoAVista) {
        FContaPagamento = nFprSolicitarConta(L("Selecione a conta para realizar a transação..."),
                                             Campo(L("CODIGOESCRIT"))->AsInteger(), &Conexao());
        // Going without an account does not stop the save: the payable is stored, but the test for
        // an account above 0 after the update skips the payment.
        if (FContaPagamento < 1)
            Ndialogs::nMessageDlg(L("Parâmetro \"Conta\" requerido. Sem esta informação o respectivo pagamento não "
                                    "será efetivado."),
                                  mtWarning, {L("OK")});
    }
}

// Checks the plan, lets the user adjust the instalments and saves the header with them. Leaving
// the editor without confirming returns before the save, so the header stays in edit.
void TnFprDMFPRContaPagarCab::GerarParcelamento()
{
    if (!PodeGerarParcelas())
        return;
    nFprCabecalhoTitulos::ConferirPlano(*nClientDataSet(), Lado().Colunas());
    // In browse state there is no pending header to save, so nothing follows the check.
    if (nClientDataSet()->State() == dsBrowse)
        return;
    // The plan goes through the instalment editor (a cash payable's single instalment needs none); the header is
    // then saved with the instalments confirmed there, in one write.
    if (Campo(L("TIPOVENCTOCAB"))->AsInteger() != nFprParcelamento::VenctoAVista &&
        !nFprCabecalhoTitulos::EditarParcelas(*nClientDataSet(), Lado().Colunas(), Lado().Lista, FPlano))
        return;
    nFprCabecalhoTitulos::GravarComPlano(*nClientDataSet(), FPlano);
}

// A delete takes its instalments along, unless one was paid.
void TnFprDMFPRContaPagarCab::nDataSetProviderBeforeUpdateRecord(TnDataSetProvider *sender, TnClientDataSet *source,
                                                                 TnDelta &delta, TnUpdateKind kind, bool &applied)
{
    TnDMClientDataSet::nDataSetProviderBeforeUpdateRecord(sender, source, delta, kind, applied);
    if (kind != ukDelete)
        return;
    // This runs before the header's own delete, while its key can still be read from the delta and
    // no row has been removed.
    int escrit = 0, cab = 0;
    ChaveDelta(delta, escrit, cab);
    // The test must precede the delete below: once the instalments were gone, a refusal would come
    // too late to keep them by itself.
    if (nFprContaPagar::TemPagamento(Conexao(), escrit, cab))
        throw EnException(TFprMensagens::TitulosComPagamento());
    Conexao().ExecuteDirect(L("delete from FPRCONTAPAGAR where CODIGOESCRIT = ? and CODIGOPAGARCAB = ?"),
                            {escrit, cab});
}

void TnFprDMFPRContaPagarCab::nDataSetProviderAfterUpdateRecord(TnDataSetProvider *sender, TnClientDataSet *source,
                                                                TnDelta &delta, TnUpdateKind kind)
{
    TnDMClientDataSet::nDataSetProviderAfterUpdateRecord(sender, source, delta, kind);
    if (kind == ukDelete)
        return;
    int escrit = 0, cab = 0;
    ChaveDelta(delta, escrit, cab);
    // True for a new header and also for an edited one that has no instalments; both get their
    // plan here. Payment and accounting entries are limited to the insert.
    if (SemParcelas(escrit, cab)) {
        // The instalments of the plan, written with the header in its apply: a header is never stored half planned.
        GerarParcelas(delta);
        // The instalments must already be written, because PagarAVista reads the one it pays from
        // the table. The account is the one chosen in nClientDataSetBeforePost.
        if (kind == ukInsert && FContaPagamento > 0)
            PagarAVista(delta);
        // The entries of a new payable are written with it; one the rules cannot account is still written.
        if (kind == ukInsert)
            GerarContabilizacao(delta);
    } else if (kind == ukModify)
        // Every instalment follows the header's expense account.
        AtualizarContaParcelas(delta, escrit, cab);
}

// Opens the replication dialog for the current payable. It returns without a message unless the
// row is stored, not being edited, and has exactly one instalment.
void TnFprDMFPRContaPagarCab::ReplicarContaPagar()
{
    if (PegarProduto() != 0 || nClientDataSet()->State() != dsBrowse || Campo(L("CODIGOPAGARCAB"))->IsNull())
        return;
    const int escrit = Campo(L("CODIGOESCRIT"))->AsInteger();
    const int cab = Campo(L("CODIGOPAGARCAB"))->AsInteger();
    // None or several instalments both end here; the lookup of CODIGOPAGAR below relies on there
    // being just one.
    if (nDMSQLDataSet::PegarQtdRegistro(L("FPRCONTAPAGAR"), QString(), L("CODIGOESCRIT = ? and CODIGOPAGARCAB = ?"),
                                        {escrit, cab}, &Conexao()) != 1)
        return;
    auto processo = CriarDMNovoAs<TnDMPowerParam>(L("TnFprDPReplicarContaPagar"));
    const QDate emissao = Campo(L("DATALANCAMENTOPAGCAB"))->AsDate();
    processo->Param(L("pCodigoEscrit")).SetAsInteger(escrit);
    processo->Param(L("pCodigoPagarCab")).SetAsInteger(cab);
    processo->Param(L("pDataEmissaoContaPagar")).SetAsDate(emissao);
    processo->Param(L("pDataVencimentoContaPagar")).SetAsDate(Campo(L("DATAVENCTOPAGCAB"))->AsDate());
    processo->Param(L("pCODIGOPAGAR"))
        .SetValue(nValor::AsString(nDMSQLDataSet::PegarValorCampo(L("FPRCONTAPAGAR"), L("CODIGOPAGAR"),
                                                                  L("CODIGOESCRIT = ? and CODIGOPAGARCAB = ?"),
                                                                  {escrit, cab}, &Conexao())));
    // The period opens at the issue date, with its end left blank.
    processo->Param(L("pPeriodoInicial")).SetAsDate(emissao);
    processo->Param(L("pPeriodoFinal")).SetAsString(QString());
    try {
        nExibirModal(*processo, 400, 200);
    } catch (...) {
        // The list is read again even when the dialog fails, and the exception then goes on to the
        // caller.
        Refresh();
        throw;
    }
    Refresh();
}

// The payment of a cash payable's one instalment: a payment transaction from the chosen account, written in the
// header's own write, so that the payable is never stored unpaid when its payment failed.
void TnFprDMFPRContaPagarCab::PagarAVista(const TnDelta &delta)
{
    int escrit = 0, cab = 0;
    ChaveDelta(delta, escrit, cab);
    // Read through the same connection that has just written it, so the instalment is found
    // although the header's write is not finished. With no row there is nothing to pay.
    auto parcela = Nutildb::AbrirSQL(L("select CODIGOPAGAR, VALORPAG, DATAVENCIMENTOPAG, DOCUMENTOPAG from "
                                       "FPRCONTAPAGAR where CODIGOESCRIT = ? and CODIGOPAGARCAB = ? order by "
                                       "PARCELAPAG"),
                                     {escrit, cab}, &Conexao());
    if (parcela->Eof())
        return;
    TTransacao t;
    t.CodigoEscrit = escrit;
    t.FinalidadeAcerto = 2;
    // Field 2 is the instalment's due date: the payment is dated by it, not by the day of the
    // save.
    t.DataTransacao = parcela->Fields(2)->AsDate();
    t.CodigoPessoaFin = Inteiro(PegarValorDelta(delta, L("CODIGOPESSOAFIN")), L("CODIGOPESSOAFIN"));
    const Decimal valor = parcela->Fields(1)->AsDecimal();
    // The origin side carries the payable's own account and the title being settled; the
    // destination side carries the chosen account. Both get the same value: an instalment of
    // 500.00 puts 500.00 on each.
    TConta &origem = t.AddContaOrigem();
    t.SetCodigoConta(origem, Inteiro(PegarValorDelta(delta, L("CODIGOCONTA")), L("CODIGOCONTA")));
    // Header code and instalment code together tell the transaction which title it settles; the
    // title code is the instalment's code as text.
    origem.Titulo.FCodigoPagarCab = cab;
    origem.Titulo.FCodigoPagar = parcela->Fields(0)->AsInteger();
    origem.Titulo.FCodigoTitulo = QString::number(origem.Titulo.FCodigoPagar);
    origem.Titulo.FDocumento = parcela->Fields(3)->AsString();
    origem.Observacao = nValor::AsString(PegarValorDelta(delta, L("HISTORICOCAIXACAB"))).trimmed();
    t.SetValorConta(origem, valor);
    TConta &destino = t.AddContaDestino();
    t.SetCodigoConta(destino, FContaPagamento);
    t.SetValorConta(destino, valor);
    // A failed save becomes an exception with the transaction's messages; returning quietly would
    // let the header be stored without its payment.
    if (!t.Salvar())
        throw EnException(t.TextoMensagens());
}

KALVO_REGISTER_CLASS(TnFprDMFPRContaPagarCab);

// ---------------------------------------------------------------- instalments

QString TnFprDMFPRCONTAPAGAR::PegarVerificaSelecao()
{
    // Product 0 asks for no selection; the others ask for the office.
    return PegarProduto() != 0 ? L("CODIGOESCRIT") : QString();
}

TnRecursoDM TnFprDMFPRCONTAPAGAR::Recurso()
{
    TnRecursoDM r;
    r.Menu({5, 7, 51}, L("02 Movimentos"), L("Parcelamento"), 20);
    r.DefAdic.Menus.last().imagem = 185;
    // The instalments are reached as a page of the header's form, so the entry is declared without
    // creating a menu item.
    r.DefAdic.Menus.last().criarMenu = false;
    r.SemControleDireito();
    nFprTitulosLado::CamposParcela(r, nFprLadoPagar(), kSituacoes);
    r.Campo(L("CODIGOBARRAS")).Label(L("Código de Barras")).Oculto();
    return r;
}

void TnFprDMFPRCONTAPAGAR::nClientDataSetBeforeDelete()
{
    // The inherited handler runs first; a refusal by PodeExcluir then aborts the delete before the
    // row is touched.
    TnDMClientDataSet::nClientDataSetBeforeDelete();
    if (!PodeExcluir())
        Abort();
}

void TnFprDMFPRCONTAPAGAR::nDataSetProviderAfterUpdateRecord(TnDataSetProvider *sender, TnClientDataSet *source,
                                                             TnDelta &delta, TnUpdateKind kind)
{
    TnDMClientDataSet::nDataSetProviderAfterUpdateRecord(sender, source, delta, kind);
    // Of the edits, only a change of value reaches the header: moving a due date stops here, while
    // changing 100.00 to 120.00 goes on. Inserts and deletes always go on.
    if (kind == ukModify && !delta.FieldByName(L("VALORPAG")).Changed())
        return;
    AtualizarCabecalho(delta);
}

KALVO_REGISTER_CLASS(TnFprDMFPRCONTAPAGAR);

// ---------------------------------------------------------------- payments

TnRecursoDM TnFprDMFPRCONTAPAGARBAIXA::Recurso()
{
    TnRecursoDM r;
    r.Tabela = L("FPRCONTAPAGARBAIXA");
    r.Caption = L("Pagamentos");
    r.DefAdic.Ordem = L("CODIGOESCRIT;CODIGOPAGARCAB;CODIGOPAGAR;CODIGOPAGBAIXA");
    r.Menu({5, 7, 51}, L("02 Movimentos"), L("Pagamentos"), 20);
    r.DefAdic.Menus.last().criarMenu = false;
    r.SemControleDireito();
    CampoDeEscritorio(r);
    r.Campo(L("CODIGOPAGARCAB")).Label(L("Conta a Pagar")).Oculto();
    r.Campo(L("CODIGOPAGAR")).Label(L("Código Parcela")).Oculto();
    r.Campo(L("CODIGOPAGBAIXA")).Label(L("Código Pagamento")).Oculto();
    r.Campo(L("DATALANCAMENTOBAIXA")).Label(L("Emissão")).Requerido();
    r.Campo(L("VALORBAIXA")).Label(L("Valor Baixa")).Requerido().Dicionario(L("DICVALOR"));
    r.Campo(L("VALORJUROBAIXA")).Label(L("Valor Juros")).Dicionario(L("DICVALOR"));
    r.Campo(L("VALORMULTABAIXA")).Label(L("Valor Multa")).Dicionario(L("DICVALOR"));
    r.Campo(L("VALORDESCBAIXA")).Label(L("Valor Desconto")).Dicionario(L("DICVALOR"));
    r.Campo(L("CODIGOACERTO")).Label(L("Transação")).Oculto();
    r.Campo(L("HISTORICOBAIXA")).Label(L("Observação"));
    return r;
}

// Makes every field of the form read-only, matching the three handlers below that refuse insert,
// edit and delete. Empty entries in the control list are skipped.
void TnFprDMFPRCONTAPAGARBAIXA::DepoisConfigurar(TnFormModel &form)
{
    TnDMClientDataSet::DepoisConfigurar(form);
    for (const auto &c : form.Controles())
        if (c)
            EdReadOnlyField(c->campo, true);
    if (PegarProduto() == 0)
        form.AdicionarBotao({.Nome = L("ImprimirReciboPagamento"),
                             .Caption = L("Imprimir Recibo Pagamento"),
                             .Hint = L("Imprimir Recibo Pagamento"),
                             .Atalho = L("Shift+Ctrl+I"),
                             .OnClick = [this] { ImprimirReciboPagamento(); }});
}

void TnFprDMFPRCONTAPAGARBAIXA::ImprimirReciboPagamento()
{
    TnClientDataSet *ds = nClientDataSet();
    // Nothing is printed without an open data set, a current row and an office; the codes read
    // next would not point to a payment.
    if (!ds->Active() || ds->IsEmpty() || Campo(L("CODIGOESCRIT"))->IsNull())
        return;
    const int escrit = Campo(L("CODIGOESCRIT"))->AsInteger();
    const int cab = Campo(L("CODIGOPAGARCAB"))->AsInteger(), parcela = Campo(L("CODIGOPAGAR"))->AsInteger(),
              baixa = Campo(L("CODIGOPAGBAIXA"))->AsInteger();
    // Office, header, instalment and payment form the full key, so the receipt covers exactly one
    // payment even when an instalment was paid in parts.
    const TnDocumentoRelatorio doc = nFprReciboTransacao::DocumentoPagamento(escrit, cab, parcela, baixa);
    // The transaction code is passed empty; the payment is identified by the other four
    // parameters.
    const QVariantMap parametros{{L("pCodigoEscrit"), escrit},
                                 {L("pCodigoAcerto"), QString()},
                                 {L("pCodigoPagarCab"), cab},
                                 {L("pCodigoPagar"), parcela},
                                 {L("pCodigoPagBaixa"), baixa}};
    nMostrarRelatorio(doc, parametros, L("KalvoRRReciboTransacaoPagamento"));
}

// Payments are written by the transactions that make them; here they are only shown.
void TnFprDMFPRCONTAPAGARBAIXA::nClientDataSetBeforeInsert()
{
    // Thrown unconditionally, before a row is opened. The edit and delete handlers call this one,
    // so all three refuse with the same message.
    throw EnException(L("Os pagamentos são registrados pelas transações financeiras."));
}

void TnFprDMFPRCONTAPAGARBAIXA::nClientDataSetBeforeEdit()
{
    nClientDataSetBeforeInsert();
}

void TnFprDMFPRCONTAPAGARBAIXA::nClientDataSetBeforeDelete()
{
    nClientDataSetBeforeInsert();
}

KALVO_REGISTER_CLASS(TnFprDMFPRCONTAPAGARBAIXA);

// ---------------------------------------------------------------- browse

TnRecursoDM TnFprDCFPRContaPagarCab::Recurso()
{
    TnRecursoDM r;
    r.CadCons = L("TnFprDMFPRContaPagarCab");
    // The marks stand for the side's names: for payables CODIGO%NCAB is CODIGOPAGARCAB and
    // SITUACAO%S is SITUACAOPAG. The ordering is written out in full and puts the highest office
    // and code first.
    nFprTitulosLado::Consulta(r, nFprLadoPagar(),
                              {L("CODIGOESCRIT"), L("CODIGO%NCAB"), L("CODIGOPESSOAFIN"), L("NOME"),
                               L("DATALANCAMENTO%SCAB"), L("DATAENTRADA%SCAB"), L("NUMERONF"), L("SERIENF"),
                               L("ESPECIENF"), L("TIPODOCCAB"), L("DESCRTIPODOCCAB"), L("CODIGOCONTA"),
                               L("TIPOVENCTOCAB"), L("DIASVENCTOCAB"), L("PARCELASCAB"), L("DATAVENCTO%SCAB"),
                               L("VALOR%SCAB"), L("SITUACAO%S")},
                              L("t_t.CODIGOESCRIT desc, t_t.CODIGOPAGARCAB desc"));
    r.Menu({5, 7, 51}, L("01 Cadastros"), kCaption, 10);
    r.DefAdic.Menus.last().criarMenu = false;
    r.SemControleDireito();
    // The field is addressed by its expanded name, after Consulta has set up the columns, to show
    // the status as text.
    r.Campo(L("SITUACAOPAG")).Combo(kSituacoes);
    return r;
}

KALVO_REGISTER_CLASS(TnFprDCFPRContaPagarCab);

// DepoisGravar comes after the inherited handler, once the row has been posted.
void TnFprDMFPRContaPagarCab::nClientDataSetAfterPost()
{
    TnDMClientDataSet::nClientDataSetAfterPost();
    DepoisGravar();
}
