// Receivables: headers, their instalments, guarantors and browses.
#include "receivables/model/FprDMFprContaReceberCab.h"
#include "framework/finance/ListaCds.h"

#include "framework/contracts/CriarDMAs.h"
#include "framework/core/Dialogs.h"
#include "framework/core/Exceptions.h"
#include "framework/core/Literal.h"
#include "framework/core/Registry.h"
#include "framework/data/Connection.h"
#include "framework/data/Nutildb.h"
#include "framework/data/SQLDataSet.h"
#include "framework/finance/BoletoFinanceiro.h"
#include "framework/finance/CabecalhoTitulos.h"
#include "framework/finance/FprDireitos.h"
#include "framework/finance/FprMensagens.h"
#include "framework/finance/ProcurarConta.h"
#include "framework/finance/TitulosPagar.h"
#include "framework/modules/ExibirModal.h"
#include "framework/modules/PowerParam.h"
#include "framework/modules/Relatorios.h"
#include "receivables/model/FprNotaPromissoria.h"

namespace
{

// Manages a receivable from entry to deletion: the header with its pages of instalments,
// settlements and guarantors, and the browses. On saving, nClientDataSetBeforePost may have the
// instalment plan edited into FPlano, the provider event writes the instalments and then their
// boletos or promissory notes, and nClientDataSetAfterPost clears the plan, refreshes the pages
// and may offer printing. FPlano and FImprimirBoleto carry state between those events, so their
// order matters. A changed instalment works back towards its note, its boleto and the header.
const QString kCaption = L("Contas a Receber");

// Reads null as 0, so callers can treat an empty configuration and a zero one alike with a single
// comparison against 0.
int Inteiro(const QVariant &v, const QString &campo)
{
    return nValor::IsNull(v) ? 0 : nValor::AsInteger(v, campo);
}

// A document shown in the program's viewer; without one (no desktop) the person is told.
void Mostrar(const TnDocumentoRelatorio &doc, const QVariantMap &parametros, const QString &relatorio)
{
    if (!TnRelatorios::Instance().Mostrar(doc, parametros, relatorio))
        Ndialogs::nShowMessage(
            L("Não há visualizador de relatórios nesta sessão para exibir \"%1\".").arg(doc.Titulo()));
}

// Type 3 is compared as a bare number in the header and guarantor code of this file, where it
// selects promissory notes instead of boletos. The entry and those comparisons have to change
// together.
const QStringList kTiposDocumento = {L("Duplicata=1"), L("Cheque=2"), L("Promissória=3"), L("Recibo=4"),
                                     L("Outros=99")};
// Each text carries its own code, so the position in the list has no meaning. Codes 2, 3 and 4 are
// the ones that lock an instalment against editing further down.
const QStringList kSituacoes = {L("Aberto Locação=0"), L("Aberto=1"),    L("Parcial=2"),
                                L("Quitado=3"),        L("Negociado=4"), L("Cancelado=5")};

} // namespace

// ---------------------------------------------------------------- header

TnRecursoDM TnFprDMFprContaReceberCab::Recurso()
{
    TnRecursoDM r;
    r.Tabela = L("FPRCONTARECEBERCAB");
    r.Caption = kCaption;
    r.CadCons = L("TnFprDCFprContaReceberCab");
    r.DefAdic.Ordem = L("CODIGOESCRIT;CODIGORECEBERCAB");
    r.DefAdic.VerificaSelecao = L("CODIGOESCRIT");
    r.Menu({51}, L("02 Movimentos"), kCaption, 35);
    // The image goes to the entry added last, so it has to follow its own Menu call; the second
    // menu entry needs the line again for the same reason.
    r.DefAdic.Menus.last().imagem = 186;
    // The finance program lists them beside billing's receivables, named apart.
    r.Menu({7}, L("02 Movimentos\\03 Financeiro"), L("Contas a Receber do Financeiro"), 36);
    r.DefAdic.Menus.last().imagem = 186;
    // Adds the columns shared by documents to be paid and received. The calls after it refine or
    // add single fields, so it comes first.
    nFprTitulosLado::CamposDocumento(r, nFprLadoReceber());
    r.Campo(L("TIPODOCCAB")).Combo(kTiposDocumento);
    // A configuration is numbered within the office, so both the lookup and the link use the pair
    // of columns; the description is what the person sees.
    r.Campo(L("CODIGOEMPRESACFGBOLETO"))
        .Label(L("Configuração Boleto"))
        .Dicionario(L("CODIGOEMPRESACFGBOLETO"))
        .Lookup(L("TMobDCEmpresaCfgBoleto"), L("CODIGOESCRIT;CODIGOEMPRESACFGBOLETO"), L("DESCRCFGBOLETO"))
        .Definicao.LinkKeyFields = L("CODIGOESCRIT;CODIGOEMPRESACFGBOLETO");
    nFprTitulosLado::CamposPlano(r, nFprLadoReceber());
    // Typed by code, classification, description or the CPF/CNPJ of the account's person.
    r.Campo(L("CODIGOCONTA")).Definicao.DigitacaoLivre = true;
    // The column stores an integer code, but the text typed into it may be a description, so the
    // length allowed is that of the text. DigitarTexto turns it into the code.
    r.Campo(L("CODIGOCONTA")).Definicao.MaxLength = 100;
    return r;
}

void TnFprDMFprContaReceberCab::DepoisConfigurar(TnFormModel &form)
{
    TnDMClientDataSet::DepoisConfigurar(form);
    // The button handlers capture this module by pointer, so the module has to outlive the form
    // that holds the buttons.
    form.AdicionarBotao({.Nome = L("Gerar Parcelamento"),
                         .Caption = L("Gerar Parcelamento"),
                         .Hint = L("Gera as parcelas da conta a receber ao gravar"),
                         .Atalho = L("F6"),
                         .OnClick = [this] { GerarParcelamento(); }});
    form.AdicionarBotao({.Nome = L("Imprimir Boletos/Promissórias"),
                         .Caption = L("Imprimir Boletos/Promissórias"),
                         .Hint = L("Imprime os boletos das parcelas em aberto, ou as notas promissórias"),
                         .Atalho = L("Ctrl+Shift+B"),
                         .OnClick = [this] { ImprimirBoletos(); }});
    form.AdicionarBotao({.Nome = L("Integração Contábil"),
                         .Caption = L("Integração Contábil"),
                         .Hint = L("Mostra os lançamentos contábeis da conta a receber"),
                         .Atalho = L("Ctrl+I"),
                         .OnClick = [this] { AbrirIntegracaoContabil(); }});
    // The three pages share one page control and are linked by the same two columns, office and
    // header code, so they show only the rows of the current receivable.
    const int paginas = CriarPageControl();
    CriarDetalhe(L("TnFprDMFprContaReceber"), L("CODIGOESCRIT;CODIGORECEBERCAB"), L("Parcelamento"), paginas);
    CriarDetalhe(L("TnFprDMFPRContaReceberBaixa"), L("CODIGOESCRIT;CODIGORECEBERCAB"), L("Recebimentos"), paginas);
    CriarDetalhe(L("TnFprDMFPRCONTARECEBERFIADOR"), L("CODIGOESCRIT;CODIGORECEBERCAB"), L("Fiador"), paginas);
}

bool TnFprDMFprContaReceberCab::TemBaixaOuTransacao() const
{
    // A row still being inserted, or one without a code, cannot have settlements or transactions,
    // so the answer is given without a query.
    if (nClientDataSet()->State() == dsInsert || Campo(L("CODIGORECEBERCAB"))->IsNull())
        return false;
    const int escrit = Campo(L("CODIGOESCRIT"))->AsInteger();
    const int cab = Campo(L("CODIGORECEBERCAB"))->AsInteger();
    return nFprContaReceber::TemRecebimento(Conexao(), escrit, cab) ||
           nFprContaReceber::TemTransacao(Conexao(), escrit, cab);
}

// The two flags of the shared rule are not needed here. The configuration can be edited only while
// nothing was settled or moved by a transaction and the type is not 3; an unsettled promissory
// note therefore still has it disabled.
void TnFprDMFprContaReceberCab::RegrasLado(bool, bool)
{
    EdEnabledField(L("CODIGOEMPRESACFGBOLETO"), !TemBaixaOuTransacao() && Campo(L("TIPODOCCAB"))->AsInteger() != 3);
}

// The sender may be null, so it is tested before its name is read. The configuration is cleared
// only outside browse state, because a record merely being shown must not be altered.
void TnFprDMFprContaReceberCab::ConfigurarCampo(TnField *sender)
{
    TnDMClientDataSet::ConfigurarCampo(sender);
    // A promissory note has no boleto.
    if (sender && sender->FieldName().compare(L("TIPODOCCAB"), Qt::CaseInsensitive) == 0 &&
        nClientDataSet()->State() != dsBrowse && sender->AsInteger() == 3 &&
        !Campo(L("CODIGOEMPRESACFGBOLETO"))->IsNull())
        Campo(L("CODIGOEMPRESACFGBOLETO"))->Clear();
    // Runs whichever field was changed, because what is enabled depends on several fields
    // together.
    RegrasHabilitacao();
}

bool TnFprDMFprContaReceberCab::DigitarTexto(TnField *field, const QString &texto)
{
    // Only the account accepts free text here; text for other fields, and a null field, go to the
    // base class.
    if (!field || field->FieldName().compare(L("CODIGOCONTA"), Qt::CaseInsensitive) != 0)
        return TnDMClientDataSet::DigitarTexto(field, texto);
    // The search takes the office into account, so CODIGOESCRIT should be filled before the
    // account is typed. A result of 0 means that no account was found, and the field is then
    // emptied instead of storing 0.
    const int conta = nFprConta::ContaDigitada(texto, Campo(L("CODIGOESCRIT"))->AsInteger(), &Conexao());
    if (conta == 0)
        field->Clear();
    else
        field->SetAsInteger(conta);
    // The text counts as handled even when it matched no account; the field is simply left null.
    return true;
}

bool TnFprDMFprContaReceberCab::GerarParcelamento()
{
    if (!AbrirEditorParcelas())
        return false;
    // FPlano is already filled at this point, so nClientDataSetBeforePost does not open the editor
    // a second time for the same plan.
    nFprCabecalhoTitulos::GravarComPlano(*nClientDataSet(), FPlano);
    return true;
}

bool TnFprDMFprContaReceberCab::AbrirEditorParcelas()
{
    // Returns false without a message when the plan may not be made or the record is not being
    // edited.
    if (!PodeGerarParcelas() || nClientDataSet()->State() == dsBrowse)
        return false;
    // Compared only when both dates are filled. Equal dates pass: issued on 10/02 and first due on
    // 10/02 is accepted, first due on 09/02 is refused.
    if (!Campo(L("DATALANCAMENTORECCAB"))->IsNull() && !Campo(L("DATAVENCTORECCAB"))->IsNull() &&
        Campo(L("DATALANCAMENTORECCAB"))->AsDate() > Campo(L("DATAVENCTORECCAB"))->AsDate())
        throw EnField(L("DATALANCAMENTORECCAB"),
                      L("A data do primeiro vencimento não pode ser menor que a data de emissão!"));
    // The header is checked before the editor opens, so that nobody works on instalments of a
    // header that would be refused.
    nFprCabecalhoTitulos::ConferirPlano(*nClientDataSet(), Lado().Colunas());
    // The editor puts the accepted instalments into FPlano; the result tells the caller whether to
    // go on with the write.
    return nFprCabecalhoTitulos::EditarParcelas(*nClientDataSet(), Lado().Colunas(), Lado().Lista, FPlano);
}

// In the window a new plan goes through the instalment editor before anything is written; a cancelled editor
// leaves the record in edit. Without a window (an import, a process) the total is split evenly.
void TnFprDMFprContaReceberCab::nClientDataSetBeforePost()
{
    TnDMClientDataSet::nClientDataSetBeforePost();
    // Noted now because the data set has left insert state by the time of nClientDataSetAfterPost.
    // It comes before the early returns so that a header saved without the editor is noted as
    // well.
    FImprimirBoleto = nClientDataSet()->State() == dsInsert;
    // The editor is skipped when there is no window, on an import, when the button has already
    // filled the plan, when no plan may be made, for fewer than one instalment and for cash.
    if (!Interativo() || Importacao() || !FPlano.isEmpty() || !PodeGerarParcelas() ||
        Campo(L("PARCELASCAB"))->AsInteger() < 1 ||
        Campo(L("TIPOVENCTOCAB"))->AsInteger() == nFprParcelamento::VenctoAVista)
        return;
    // The conditions above already ruled out the silent refusals, so false here means that the
    // editor was not accepted. Abort then stops the post and the record stays open for editing.
    if (!AbrirEditorParcelas())
        Abort();
}

void TnFprDMFprContaReceberCab::nClientDataSetAfterPost()
{
    try {
        TnDMClientDataSet::nClientDataSetAfterPost();
    } catch (...) {
        // A plan left over from a failed write would make the next post skip the editor and take
        // old instalments, so it is dropped before the error goes on.
        FPlano.clear();
        throw;
    }
    // The plan is kept until the base handler has finished, and cleared afterwards so that it
    // serves one write only.
    FPlano.clear();
    // The instalment and settlement pages show what the write made.
    for (const char *classe : {"TnFprDMFprContaReceber", "TnFprDMFPRContaReceberBaixa"})
        AtualizarDM(L(classe));
    // The save may have created rows that change which fields can be edited, so the rules are
    // applied again.
    RegrasHabilitacao();
    DepoisGravar();
    // Reads and resets the flag in one step, also when nothing is asked below; otherwise a later
    // save could offer printing again.
    const bool imprimir = std::exchange(FImprimirBoleto, false);
    // Asks only a person at the window, and only when there is something to print: boletos need a
    // configuration, promissory notes need type 3. The result 0 is the first button, Sim.
    if (imprimir && Interativo() && !Importacao() &&
        (Campo(L("CODIGOEMPRESACFGBOLETO"))->AsInteger() > 0 || Campo(L("TIPODOCCAB"))->AsInteger() == 3) &&
        Ndialogs::nMessageDlg(L("Deseja imprimir os boletos/promissórias?"), mtConfirmation, {L("Sim"), L("Não")}) == 0)
        ImprimirBoletos();
}

// A delete takes its instalments and guarantors along, unless one was received or moved by a transaction.
void TnFprDMFprContaReceberCab::nDataSetProviderBeforeUpdateRecord(TnDataSetProvider *sender, TnClientDataSet *source,
                                                                   TnDelta &delta, TnUpdateKind kind, bool &applied)
{
    TnDMClientDataSet::nDataSetProviderBeforeUpdateRecord(sender, source, delta, kind, applied);
    // Only a deletion needs work before the header row is written; inserts and changes are
    // completed in nDataSetProviderAfterUpdateRecord.
    if (kind != ukDelete)
        return;
    int escrit = 0, cab = 0;
    ChaveDelta(delta, escrit, cab);
    // Tested before the first delete statement, so a refused deletion has removed nothing.
    if (nFprContaReceber::TemRecebimento(Conexao(), escrit, cab) ||
        nFprContaReceber::TemTransacao(Conexao(), escrit, cab))
        throw EnException(TFprMensagens::TitulosComPagamento());
    // Has to run while the instalments exist, because the codes of the notes are read from them;
    // the instalments themselves are deleted at the end.
    RemoverNotasPromissorias(escrit, cab);
    nFprBoleto::RemoverBoletosReceber(Conexao(), escrit, cab);
    // Its accounting entries go with it: entries of a receivable that no longer exists would stay in the books.
    const QString chaves =
        L("select FPRCHAVELCTOCTB from FPRCONTARECEBERCABCTB where CODIGOESCRIT = ? and CODIGORECEBERCAB = ?");
    // The inner select finds the entry keys through FPRCONTARECEBERCABCTB, so that table can be
    // emptied only after this loop. The office is passed twice, once for the ledger table and once
    // for the inner select.
    for (const char *tabela : {"FPRLCTOGER", "FPRLCTOCTB"})
        Conexao().ExecuteDirect(
            L("delete from %1 where CODIGOESCRIT = ? and FPRCHAVELCTOCTB in (%2)").arg(L(tabela), chaves),
            {escrit, escrit, cab});
    Conexao().ExecuteDirect(L("delete from FPRCONTARECEBERCABCTB where CODIGOESCRIT = ? and CODIGORECEBERCAB = ?"),
                            {escrit, cab});
    // The dependent rows go here; applied is left as it came, so the provider still deletes the
    // header row itself.
    for (const char *tabela : {"FPRCONTARECEBER", "FPRCONTARECEBERFIADOR"})
        Conexao().ExecuteDirect(L("delete from %1 where CODIGOESCRIT = ? and CODIGORECEBERCAB = ?").arg(L(tabela)),
                                {escrit, cab});
}

void TnFprDMFprContaReceberCab::nDataSetProviderAfterUpdateRecord(TnDataSetProvider *sender, TnClientDataSet *source,
                                                                  TnDelta &delta, TnUpdateKind kind)
{
    TnDMClientDataSet::nDataSetProviderAfterUpdateRecord(sender, source, delta, kind);
    if (kind == ukDelete)
        return;
    int escrit = 0, cab = 0;
    ChaveDelta(delta, escrit, cab);
    // Asked before GerarParcelas runs, since afterwards the answer would be different. It can also
    // be true for a changed header, not just for a new one.
    const bool semParcelas = SemParcelas(escrit, cab);
    const bool promissoria = Inteiro(PegarValorDelta(delta, L("TIPODOCCAB")), L("TIPODOCCAB")) == 3;
    const int configuracao = Inteiro(PegarValorDelta(delta, L("CODIGOEMPRESACFGBOLETO")), L("CODIGOEMPRESACFGBOLETO"));
    if (semParcelas) {
        // Instalments come first: the notes are read from their rows and the boletos are requested
        // for the same header. A promissory note gets no boletos even if a configuration is
        // present.
        GerarParcelas(delta);
        if (configuracao > 0 && !promissoria)
            nFprBoleto::GerarBoletosReceber(Conexao(), escrit, cab, configuracao);
        if (promissoria)
            CriarNotasPromissorias(escrit, cab);
        // Accounting is generated from here only for a new header, not when a change to an
        // existing one creates its instalments.
        if (kind == ukInsert)
            GerarContabilizacao(delta);
        // What was just created already matches the header, so the comparisons below would only
        // repeat the work.
        return;
    }
    if (kind != ukModify)
        return;
    const TnDeltaField &cfg = delta.FieldByName(L("CODIGOEMPRESACFGBOLETO"));
    // For a changed header, nClientDataSetBeforePost set the flag to false. The result replaces
    // it, so printing is offered when boletos were generated and not when they were taken away.
    if (cfg.Changed())
        FImprimirBoleto =
            AplicarConfiguracaoBoleto(escrit, cab, cfg.OldValue(), PegarValorDelta(delta, L("CODIGOEMPRESACFGBOLETO")));
    // Every instalment follows the header's revenue account.
    AtualizarContaParcelas(delta, escrit, cab);
    // A promissory note comes and goes with its document type.
    const TnDeltaField &tipo = delta.FieldByName(L("TIPODOCCAB"));
    // Only a move into or out of type 3 matters: from 1 to 3 creates the notes, from 3 to 1
    // removes them, from 1 to 2 does neither. An empty old type counts as not promissory.
    if (tipo.Changed()) {
        const bool antes = !nValor::IsNull(tipo.OldValue()) && nValor::AsInteger(tipo.OldValue(), L("TIPODOCCAB")) == 3;
        if (antes && !promissoria) {
            RemoverNotasPromissorias(escrit, cab);
            FImprimirBoleto = false;
        } else if (!antes && promissoria) {
            CriarNotasPromissorias(escrit, cab);
            // The notes are new, so nClientDataSetAfterPost should offer them for printing
            // although this was a change and not an insert.
            FImprimirBoleto = true;
        }
    }
}

// An empty configuration takes the boletos away; a first one creates them; another one rebuilds them.
bool TnFprDMFprContaReceberCab::AplicarConfiguracaoBoleto(int escrit, int cab, const QVariant &antes,
                                                          const QVariant &depois)
{
    // Null, zero and negative configurations all count as none. The result tells the caller
    // whether there are boletos to offer for printing.
    const int nova = Inteiro(depois, L("CODIGOEMPRESACFGBOLETO"));
    if (nova <= 0) {
        nFprBoleto::RemoverBoletosReceber(Conexao(), escrit, cab);
        return false;
    }
    if (Inteiro(antes, L("CODIGOEMPRESACFGBOLETO")) <= 0)
        nFprBoleto::RemoverBoletosReceber(Conexao(), escrit, cab);
    nFprBoleto::GerarBoletosReceber(Conexao(), escrit, cab, nova);
    return true;
}

// Takes only instalments without a note, so calling it again adds nothing for those that have one.
// The values are read by position, 1 to 5 for value, issue date, due date, instalment number and
// person, so the select list and the insert must keep the same order.
void TnFprDMFprContaReceberCab::CriarNotasPromissorias(int escrit, int cab)
{
    auto parcelas = Nutildb::AbrirSQL(L("select CODIGORECEBER, VALORREC, DATALANCAMENTOREC, DATAVENCIMENTOREC, "
                                        "PARCELAREC, CODIGOPESSOAFIN from FPRCONTARECEBER where CODIGOESCRIT = ? and "
                                        "CODIGORECEBERCAB = ? and CODIGONOTAPROMISSORIA is null order by PARCELAREC"),
                                      {escrit, cab}, &Conexao());
    for (parcelas->First(); !parcelas->Eof(); parcelas->Next()) {
        // Notes are numbered per office. The insert is done inside the numbering call with the
        // code it proposes, so that choosing a number and using it stay together.
        const qint64 nota = nDMSQLDataSet::nProximoCodigoSeguro(
            L("NOTAPROMISSORIA"), L("CODIGONOTAPROMISSORIA"), L("CODIGOESCRIT = ?"), {escrit},
            [&](qint64 codigo) {
                Conexao().ExecuteDirect(
                    L("insert into NOTAPROMISSORIA (CODIGOESCRIT, CODIGONOTAPROMISSORIA, VALORPROMISSORIA, "
                      "DATAEMISSAO, DATAVENCIMENTO, NUMERONOTAPROMISSORIA, CODIGOPESSOAFIN) values (?, ?, ?, ?, ?, ?, "
                      "?)"),
                    {escrit, codigo, parcelas->Fields(1)->Value(), parcelas->Fields(2)->Value(),
                     parcelas->Fields(3)->Value(), parcelas->Fields(4)->Value(), parcelas->Fields(5)->Value()});
            },
            {}, &Conexao());
        // The instalment is linked after the note exists, with the code that was finally used.
        Conexao().ExecuteDirect(L("update FPRCONTARECEBER set CODIGONOTAPROMISSORIA = ? where CODIGOESCRIT = ? and "
                                  "CODIGORECEBERCAB = ? and CODIGORECEBER = ?"),
                                {nota, escrit, cab, parcelas->Fields(0)->Value()});
    }
}

void TnFprDMFprContaReceberCab::RemoverNotasPromissorias(int escrit, int cab)
{
    // The codes are collected before the links are set to null, because afterwards nothing would
    // tell which notes belonged to this receivable.
    QVariantList notas;
    auto q = Nutildb::AbrirSQL(L("select CODIGONOTAPROMISSORIA from FPRCONTARECEBER where CODIGOESCRIT = ? and "
                                 "CODIGORECEBERCAB = ? and CODIGONOTAPROMISSORIA is not null"),
                               {escrit, cab}, &Conexao());
    for (q->First(); !q->Eof(); q->Next())
        notas << q->Fields(0)->Value();
    // Unlinks before deleting, so that no instalment points to a note that is already gone.
    Conexao().ExecuteDirect(L("update FPRCONTARECEBER set CODIGONOTAPROMISSORIA = null where CODIGOESCRIT = ? and "
                              "CODIGORECEBERCAB = ?"),
                            {escrit, cab});
    for (const QVariant &nota : notas)
        Conexao().ExecuteDirect(L("delete from NOTAPROMISSORIA where CODIGOESCRIT = ? and CODIGONOTAPROMISSORIA = ?"),
                                {escrit, nota});
}

void TnFprDMFprContaReceberCab::ImprimirBoletos()
{
    // Printing reads from the database, so a record in insert or edit is refused: its unsaved
    // values would not appear on paper.
    if (!nClientDataSet()->Active() || nClientDataSet()->State() != dsBrowse || Campo(L("CODIGORECEBERCAB"))->IsNull())
        return;
    const int escrit = Campo(L("CODIGOESCRIT"))->AsInteger();
    const int cab = Campo(L("CODIGORECEBERCAB"))->AsInteger();
    // The entry date serves as both start and end of the period given to the report; without one,
    // both are passed empty.
    const QString entrada = Campo(L("DATAENTRADARECCAB"))->IsNull()
                                ? QString()
                                : Campo(L("DATAENTRADARECCAB"))->AsDate().toString(L("dd/MM/yyyy"));
    if (Campo(L("TIPODOCCAB"))->AsInteger() == 3) {
        const TnDocumentoRelatorio doc = nFprNotaPromissoria::Documento(Conexao(), escrit, cab);
        // An empty document means there is nothing to show, so the viewer is not opened.
        if (doc.Html().isEmpty())
            return;
        Mostrar(doc,
                {{L("pCODIGOESCRIT"), escrit},
                 {L("pCodigoReceberCab"), cab},
                 {L("pDataVencIni"), entrada},
                 {L("pDataVencFim"), entrada},
                 {L("pTipoPromissoria"), L("1")}},
                L("nVenRRNotaPromissoria"));
        return;
    }
    const int configuracao = Campo(L("CODIGOEMPRESACFGBOLETO"))->AsInteger();
    if (configuracao <= 0)
        return;
    // The same codes are kept in two forms: numbers for building the document and text for the
    // report parameter, where boletos 12 and 13 become 12;13.
    QList<qint64> codigos;
    QStringList lista;
    // Only situation 1 is printed, so partly received, settled, negotiated and cancelled
    // instalments are left out, as are those without a boleto.
    auto q = Nutildb::AbrirSQL(L("select CODIGOBOLETO from FPRCONTARECEBER where CODIGOESCRIT = ? and "
                                 "CODIGORECEBERCAB = ? and SITUACAOREC = 1 and CODIGOBOLETO is not null order by "
                                 "PARCELAREC, CODIGORECEBER"),
                               {escrit, cab}, &Conexao());
    for (q->First(); !q->Eof(); q->Next()) {
        codigos << q->Fields(0)->AsInt64();
        lista << QString::number(codigos.last());
    }
    if (codigos.isEmpty())
        return;
    Mostrar(nFprBoleto::DocumentoBoletos(Conexao(), escrit, codigos),
            {{L("pCODIGOESCRIT"), escrit},
             {L("pCompetInicial"), entrada},
             {L("pCompetFinal"), entrada},
             {L("pConfiguracaoBoleto"), configuracao},
             {L("pBanco"), L("0")},
             {L("pCodigoBolRecibo"), lista.join(u';')},
             {L("pOrigemLctoCaixa"), L("2")},
             {L("pOrdem"), L("0")}},
            L("nLocRRBoletoGrafico"));
}

KALVO_REGISTER_CLASS(TnFprDMFprContaReceberCab);

// ---------------------------------------------------------------- instalments

TnRecursoDM TnFprDMFprContaReceber::Recurso()
{
    TnRecursoDM r;
    r.TipoForm = ntfCadGrid;
    r.DefAdic.VerificaSelecao = L("CODIGOESCRIT");
    r.Menu({51}, L("02 Movimentos"), L("Parcelamento"), 10);
    r.DefAdic.Menus.last().imagem = 186;
    r.DefAdic.Menus.last().criarMenu = false;
    r.SemControleDireito();
    // Supplies the instalment columns and the texts of their situations; the lines below adjust
    // single fields of that set, so they must follow it.
    nFprTitulosLado::CamposParcela(r, nFprLadoReceber(), kSituacoes);
    r.Campo(L("CODIGOESCRIT")).Oculto();
    r.Campo(L("CODIGORECEBER")).AutoIncrementar();
    r.Campo(L("SITUACAOREC")).Dicionario(L("SITUACAODOC"));
    r.Campo(L("CODIGOBOLETO")).Label(L("Boleto")).Oculto();
    r.Campo(L("CODIGONOTAPROMISSORIA")).Label(L("Codigo Nota Promissoria")).Oculto();
    return r;
}

// Without a header code there is nothing to look up, and the instalments are editable. Otherwise
// they are not when the header was created by a negotiation, which is known from a
// FPRACERTONEGOCIACAO row with the same office and header.
bool TnFprDMFprContaReceber::Editavel() const
{
    const int cab = Campo(L("CODIGORECEBERCAB"))->AsInteger();
    return cab == 0 ||
           !nDMSQLDataSet::PegarTemRegistro(L("FPRACERTONEGOCIACAO"), L("CODIGOESCRIT = ? and CODIGORECEBERCAB = ?"),
                                            {Campo(L("CODIGOESCRIT"))->Value(), cab}, &Conexao());
}

// Instalments come only from the header's plan.
void TnFprDMFprContaReceber::nClientDataSetBeforeInsert()
{
    TnDMClientDataSet::nClientDataSetBeforeInsert();
    // Comes after the base handler and has no condition, so an insert through this data set does
    // not get past this point.
    Abort();
}

void TnFprDMFprContaReceber::nClientDataSetBeforeEdit()
{
    TnDMClientDataSet::nClientDataSetBeforeEdit();
    // Partly received, received and negotiated instalments are refused; open ones, open rental
    // ones and cancelled ones pass this test.
    const int situacao = Campo(L("SITUACAOREC"))->AsInteger();
    if (situacao == 2 || situacao == 3 || situacao == 4)
        throw EnException(
            L("Não é permitido alterar um título que esteja negociado, quitado ou parcialmente quitado!"));
}

void TnFprDMFprContaReceber::nClientDataSetBeforeDelete()
{
    TnDMClientDataSet::nClientDataSetBeforeDelete();
    // Deletion follows PodeExcluir and not the list of situations used for editing, so a change to
    // one rule does not reach the other.
    if (!PodeExcluir())
        throw EnException(L("Não é permitido excluir um título que esteja negociado, quitado ou parcialmente "
                            "quitado!"));
}

void TnFprDMFprContaReceber::nDataSetProviderAfterUpdateRecord(TnDataSetProvider *sender, TnClientDataSet *source,
                                                               TnDelta &delta, TnUpdateKind kind)
{
    TnDMClientDataSet::nDataSetProviderAfterUpdateRecord(sender, source, delta, kind);
    const int escrit = Inteiro(PegarValorDelta(delta, L("CODIGOESCRIT")), L("CODIGOESCRIT"));
    if (kind == ukModify && delta.FieldByName(L("DATAVENCIMENTOREC")).Changed()) {
        // The instalment's promissory note follows its due date.
        const QVariant nota = PegarValorDelta(delta, L("CODIGONOTAPROMISSORIA"));
        // Instalments of other document types have no note, and then there is nothing to bring up
        // to date.
        if (!nValor::IsNull(nota))
            Conexao().ExecuteDirect(
                L("update NOTAPROMISSORIA set DATAVENCIMENTO = ? where CODIGOESCRIT = ? and CODIGONOTAPROMISSORIA = ?"),
                {PegarValorDelta(delta, L("DATAVENCIMENTOREC")), escrit, nota});
    }
    const int cab = Inteiro(PegarValorDelta(delta, L("CODIGORECEBERCAB")), L("CODIGORECEBERCAB"));
    if (kind == ukModify &&
        (delta.FieldByName(L("VALORREC")).Changed() || delta.FieldByName(L("DATAVENCIMENTOREC")).Changed())) {
        // The boleto follows the instalment's value and due date.
        const int configuracao = Inteiro(
            nDMSQLDataSet::PegarValorCampo(L("FPRCONTARECEBERCAB"), L("CODIGOEMPRESACFGBOLETO"),
                                           L("CODIGOESCRIT = ? and CODIGORECEBERCAB = ?"), {escrit, cab}, &Conexao()),
            L("CODIGOEMPRESACFGBOLETO"));
        // The configuration comes from the stored header, since the instalment has no such column.
        // The instalment code is passed along so that the request concerns this one and not the
        // whole receivable.
        if (configuracao > 0)
            nFprBoleto::GerarBoletosReceber(Conexao(), escrit, cab, configuracao,
                                            Inteiro(PegarValorDelta(delta, L("CODIGORECEBER")), L("CODIGORECEBER")));
    }
    if (kind == ukDelete) {
        // The row has already been deleted, so the boleto code is taken from the delta.
        const QVariant boleto = PegarValorDelta(delta, L("CODIGOBOLETO"));
        if (!nValor::IsNull(boleto))
            nFprBoleto::RemoverBoletos(Conexao(), escrit, {nValor::AsInt64(boleto, L("CODIGOBOLETO"))});
    }
    // A change that leaves the value alone ends here: a new due date has already reached the note
    // and the boleto, and the header is not touched. Deletions and changes of value go on.
    if (kind == ukModify && !delta.FieldByName(L("VALORREC")).Changed())
        return;
    AtualizarCabecalho(delta);
}

KALVO_REGISTER_CLASS(TnFprDMFprContaReceber);

// ---------------------------------------------------------------- guarantors

TnRecursoDM TnFprDMFPRCONTARECEBERFIADOR::Recurso()
{
    TnRecursoDM r;
    r.Tabela = L("FPRCONTARECEBERFIADOR");
    r.Caption = L("Fiador");
    r.TipoForm = ntfCadGrid;
    r.CadCons = L("TnFprDCFPRCONTARECEBERFIADOR");
    r.DefAdic.Ordem = L("CODIGOESCRIT;CODIGORECEBERCAB;CODIGOPESSOAFIN");
    r.Menu({51}, L("02 Faturamento\\"), L("Fiador"), 5);
    r.DefAdic.Menus.last().criarMenu = false;
    r.SemControleDireito();
    r.Campo(L("CODIGOESCRIT")).Label(L("Escritório")).Requerido().Oculto();
    // The office and header codes come from the link to the receivable's page, so they are
    // required but hidden.
    r.Campo(L("CODIGORECEBERCAB")).Label(L("Conta a Receber")).Requerido().Oculto();
    r.Campo(L("CODIGORECEBERCAB")).Definicao.LinkKeyFields = L("CODIGOESCRIT;CODIGORECEBERCAB");
    r.Campo(L("CODIGOPESSOAFIN"))
        .Label(L("Fiador"))
        .Requerido()
        .Lookup(L("nMobDCPESSOA"), L("CODIGOPESSOAFIN"), L("NOME"));
    r.Campo(L("CODIGOPESSOAFIN")).Definicao.Hint = L("Selecione o código do fiador");
    return r;
}

bool TnFprDMFPRCONTARECEBERFIADOR::EhPromissoria() const
{
    // Without an office the answer is false, and ValidarPodeAlterarCadastro then refuses the
    // change. The type is read from the stored header, so a type chosen in the window counts only
    // after it has been saved.
    const int escrit = Campo(L("CODIGOESCRIT"))->AsInteger();
    if (escrit < 1)
        return false;
    return Inteiro(nDMSQLDataSet::PegarValorCampo(L("FPRCONTARECEBERCAB"), L("TIPODOCCAB"),
                                                  L("CODIGOESCRIT = ? and CODIGORECEBERCAB = ?"),
                                                  {escrit, Campo(L("CODIGORECEBERCAB"))->Value()}, &Conexao()),
                   L("TIPODOCCAB")) == 3;
}

// Guarantors belong to promissory notes only; the person is told why the change is refused.
void TnFprDMFPRCONTARECEBERFIADOR::ValidarPodeAlterarCadastro() const
{
    if (!EhPromissoria())
        throw EnException(L("Fiadores só podem ser informados em contas a receber do tipo promissória."));
}

void TnFprDMFPRCONTARECEBERFIADOR::nClientDataSetBeforeDelete()
{
    TnDMClientDataSet::nClientDataSetBeforeDelete();
    // Removing a guarantor is held to the same rule as entering one.
    ValidarPodeAlterarCadastro();
}

void TnFprDMFPRCONTARECEBERFIADOR::ValidarDado()
{
    TnDMClientDataSet::ValidarDado();
    ValidarPodeAlterarCadastro();
    const QVariant escrit = Campo(L("CODIGOESCRIT"))->Value();
    const QVariant cab = Campo(L("CODIGORECEBERCAB"))->Value();
    // The client is read from the header because the guarantor row holds only the guarantor's own
    // person code. A header without a client skips the comparison.
    const QVariant cliente =
        nDMSQLDataSet::PegarValorCampo(L("FPRCONTARECEBERCAB"), L("CODIGOPESSOAFIN"),
                                       L("CODIGOESCRIT = ? and CODIGORECEBERCAB = ?"), {escrit, cab}, &Conexao());
    if (!nValor::IsNull(cliente) && nValor::Iguais(cliente, Campo(L("CODIGOPESSOAFIN"))->Value()))
        throw EnField(L("CODIGOPESSOAFIN"), L("O cliente da conta a receber não pode ser o seu próprio fiador."));
    // Counts the stored rows, which do not yet include the new one: with one stored the second
    // passes, with two the third is refused. Edits are left out, or neither of two existing
    // guarantors could be changed.
    if (nClientDataSet()->State() == dsInsert &&
        nDMSQLDataSet::PegarQtdRegistro(L("FPRCONTARECEBERFIADOR"), QString(),
                                        L("CODIGOESCRIT = ? and CODIGORECEBERCAB = ?"), {escrit, cab}, &Conexao()) >= 2)
        throw EnException(L("Não é permitido informar mais do que dois fiadores."));
}

KALVO_REGISTER_CLASS(TnFprDMFPRCONTARECEBERFIADOR);

// ---------------------------------------------------------------- browses

TnRecursoDM TnFprDCFprContaReceberCab::Recurso()
{
    TnRecursoDM r;
    // The browse and the entry module name each other by registered class name, so renaming either
    // means changing both strings.
    r.CadCons = L("TnFprDMFprContaReceberCab");
    // The column names are patterns completed for the receivable side: CODIGO%NCAB stands for
    // CODIGORECEBERCAB and VALOR%SCAB for VALORRECCAB. The order is written out in full, with the
    // alias of the table.
    nFprTitulosLado::Consulta(r, nFprLadoReceber(),
                              {L("CODIGOESCRIT"), L("CODIGO%NCAB"), L("CODIGOPESSOAFIN"), L("NOME"),
                               L("DATALANCAMENTO%SCAB"), L("DATAENTRADA%SCAB"), L("NUMERONF"), L("ESPECIENF"),
                               L("SERIENF"), L("TIPODOCCAB"), L("PARCELASCAB"), L("VALOR%SCAB"), L("DATAVENCTO%SCAB"),
                               L("TIPOVENCTOCAB"), L("DIASVENCTOCAB"), L("CODIGOCONTA")},
                              L("t_t.CODIGOESCRIT, t_t.CODIGORECEBERCAB"));
    r.Menu({51}, L("01 Cadastros"), kCaption, 10);
    r.DefAdic.Menus.last().imagem = 186;
    r.DefAdic.Menus.last().criarMenu = false;
    r.SemControleDireito();
    // Uses the same list as the entry form, so a code reads the same in both places.
    r.Campo(L("TIPODOCCAB")).Combo(kTiposDocumento);
    return r;
}

KALVO_REGISTER_CLASS(TnFprDCFprContaReceberCab);

TnRecursoDM TnFprDCFPRCONTARECEBERFIADOR::Recurso()
{
    TnRecursoDM r;
    r.Tabela = L("FPRCONTARECEBERFIADOR");
    r.Caption = L("Fiador");
    r.CadCons = L("TnFprDMFPRCONTARECEBERFIADOR");
    r.TipoForm = ntfConGrid;
    r.nLogChanges = false;
    // The index covers office, receivable and guarantor, which keeps the guarantors of one
    // receivable next to each other.
    r.Indexs = {{L("Fiador"), L("CODIGOESCRIT;CODIGORECEBERCAB;CODIGOPESSOAFIN")}};
    r.Menu({51}, L("02 Faturamento\\Consultas"), L("Fiador"));
    r.DefAdic.Menus.last().criarMenu = false;
    // Office and receivable are visible here, while the entry grid hides them because its rows
    // already sit under one header.
    r.Campo(L("CODIGOESCRIT")).Label(L("Escritório"));
    r.Campo(L("CODIGORECEBERCAB")).Label(L("Conta a Receber"));
    r.Campo(L("CODIGOPESSOAFIN")).Label(L("Fiador"));
    return r;
}

KALVO_REGISTER_CLASS(TnFprDCFPRCONTARECEBERFIADOR);
