// The accounting entries of a billing document: generated through the billing accounting, read back as a grid.
#include "financial/ledger/FprDMFprLctoCtb.h"

#include "financial/ledger/FprDMFprLctoGer.h"
#include "framework/contracts/CriarDMAs.h"
#include "framework/contracts/GerarContabilizacao.h"
#include "framework/core/Exceptions.h"
#include "framework/core/Literal.h"
#include "framework/data/ClientDataSet.h"
#include "framework/data/Nutildb.h"
#include "framework/data/SQLDataSet.h"
#include "framework/finance/ContabilizacaoFpr.h"
#include "framework/modules/DMClientDataSet.h"
#include "framework/modules/ExibirModal.h"

namespace
{
// Shows the accounting entries of one document in a grid and, on request, has them generated.
// FOrigem chooses the path in both operations, so SetOrigem and the parameters that identify the
// document have to be in place before either is called. Generation goes to the billing contract or
// to the financial engine; loading joins the entries to the link table of that kind of document.
// From the current row AbrirGerencial opens the split per cost centre, handing it the entry's
// figures. In memory mode those split modules stay in FGerenciais, keyed by entry, until they are
// applied or discarded.
const char *const kGeracao = "TKalvoDPGerarContabilizacao";
} // namespace

void TnFprDMFPRLCTOCTB::GerarPrincAction(TnActionList &list, int host)
{
    TnDefAdic d;
    TnMenuRecurso m;
    m.hosts = {7, 51};
    m.categoria = L("02 Movimentos\\");
    m.caption = L("Prévia Lançamento Contábil");
    m.criarMenu = false;
    d.Menus = {m};
    nGerarActionsRecurso(list, host, L("TnFprDMFPRLCTOCTB"), d, QString());
}

void TnFprDMFPRLCTOCTB::DataModuleCreate()
{
    TnDMPowerParamGrid::DataModuleCreate();
    TnpqPowerParam &p = npqPowerParam();
    p.SetCaption(L("Prévia Lançamento Contábil"));
    p.Add({.Alias = L("pCodigoEscrit"), .Caption = L("Escritório"), .Dicionario = L("CODIGOESCRIT")});
    p.Add({.Alias = L("pNumeroDcto"), .Caption = L("Documento")});
    p.Add({.Alias = L("pSerieNS"), .Caption = L("Série")});
    p.Add({.Alias = L("pNumeroNS"), .Caption = L("Nota Fiscal")});
    p.Add({.Alias = L("pCodigoCliente"), .Caption = L("Cliente")});
    p.Add({.Alias = L("pDataEmissao"), .Caption = L("Data Emissão"), .CtrlType = ntcActData});
    p.Add({.Alias = L("pValor"), .Caption = L("Valor")});

    TnClientDataSet &ds = nClientDataSet();
    // The order of these fields is a contract with CarregarContabilizacao, which appends its rows
    // by position: a field added or moved here needs the same change in its select list and in
    // AppendRow.
    ds.AddField<TnLargeIntField>(L("FPRCHAVELCTOCTB"))->SetVisible(false);
    ds.AddField<TnDateField>(L("DATALCTOCTB"))->SetDisplayLabel(L("Data"));
    ds.AddField<TnLargeIntField>(L("CONTACTBDEB"))->SetDisplayLabel(L("Débito"));
    ds.AddField<TnLargeIntField>(L("CONTACTBCRED"))->SetDisplayLabel(L("Crédito"));
    TnField *valor = ds.AddField<TnFMTBCDField>(L("VALORLCTOCTB"), 2, 18);
    valor->SetDisplayLabel(L("Valor"));
    valor->SetDisplayFormat(L("#,##0.00"));
    ds.AddField<TnIntegerField>(L("CODIGOHISTCTB"))->SetDisplayLabel(L("Histórico"));
    ds.AddField<TnStringField>(L("COMPLHISTCTB"), 250)->SetDisplayLabel(L("Complemento"));
    // The fields have to exist before this call, which creates the empty set in memory. Rows come
    // only from CarregarContabilizacao.
    ds.CreateDataSet();
    AdicionarGrade({.Nome = L("grdLancamentos"), .DataSet = &ds});
    // The split of the current entry per cost centre, with its totals per side.
    AdicionarBotao({.Nome = L("btnLctoGerencial"),
                    .Caption = L("Gerencial"),
                    .Hint = L("Prévia Lançamento Gerencial"),
                    .Atalho = L("Ctrl+G"),
                    .OnClick = [this] { AbrirGerencial(); }});
}

// Defined here and not in the header because the map owns TnFprDMFprLctoGer objects, which the
// header only declares; deleting them needs the complete class.
TnFprDMFPRLCTOCTB::~TnFprDMFPRLCTOCTB() = default;

// Opens the split of the current entry and does nothing on an empty grid. The entry's accounts,
// amount, date and origin are copied into a master, so the split module need not read the entry
// from the database.
void TnFprDMFPRLCTOCTB::AbrirGerencial()
{
    TnClientDataSet &e = nClientDataSet();
    if (!e.Active() || e.IsEmpty())
        return;
    // A missing account becomes 0, which the split module takes as a side without an account when
    // it proposes debit or credit.
    const auto conta = [&](const char *campo) {
        const TnField *f = e.FieldByName(L(campo));
        return f->IsNull() ? qint64(0) : f->AsInt64();
    };
    TnFprDMFprLctoGer::TnMestre m;
    m.ContaDebito = conta("CONTACTBDEB");
    m.ContaCredito = conta("CONTACTBCRED");
    m.Valor = e.FieldByName(L("VALORLCTOCTB"))->AsDecimal();
    m.Data = e.FieldByName(L("DATALCTOCTB"))->AsDate();
    m.Origem = FOrigem;
    const qint64 chave = conta("FPRCHAVELCTOCTB");
    const auto criar = [&] {
        std::unique_ptr<TnFprDMFprLctoGer> ger = CriarDMNovoAs<TnFprDMFprLctoGer>(L("TnFprDMFprLctoGer"));
        if (!ger)
            throw EnException(L("Classe não registrada: TnFprDMFprLctoGer"));
        // The master must be set before the open: the split module's query is filtered by this
        // office and entry, and without them it returns no rows.
        ger->SetMestre(Param(L("pCodigoEscrit")).GetAsIntegerDef(0), chave, m);
        // Lets the split module reload this grid from its own Refresh and pick up the entry's new
        // figures.
        ger->SetMestreModulo(this);
        ger->nClientDataSetOpen();
        return ger;
    };
    // Outside memory mode the module lives only as long as its window and keeps its provider, so
    // nothing is held here afterwards.
    if (!FGerencialEmMemoria) {
        std::unique_ptr<TnFprDMFprLctoGer> ger = criar();
        nExibirModal(*ger, 760, 460);
        return;
    }
    // While the document is edited the rows typed stay with this entry's module, shown again when reopened.
    std::unique_ptr<TnFprDMFprLctoGer> &ger = FGerenciais[chave];
    if (!ger) {
        ger = criar();
        // Memory mode begins after the open, so the rows already saved have been read through the
        // provider before it is detached.
        ger->SetEmMemoria(true);
    } else {
        // A kept module is not opened again, which would lose the typed rows. Only its master is
        // renewed, since the entry's amount or accounts may have changed since the last opening.
        ger->SetMestre(Param(L("pCodigoEscrit")).GetAsIntegerDef(0), chave, m);
    }
    nExibirModal(*ger, 760, 460);
}

void TnFprDMFPRLCTOCTB::SetGerencialEmMemoria(bool emMemoria)
{
    // Leaving memory mode drops the splits not yet applied; a caller that wants them calls
    // AplicarGerenciais first.
    if (!emMemoria)
        DescartarGerenciais();
    FGerencialEmMemoria = emMemoria;
}

void TnFprDMFPRLCTOCTB::AplicarGerenciais()
{
    for (auto &[chave, ger] : FGerenciais) {
        TnClientDataSet *ds = ger->nClientDataSet();
        // A row still being typed is given up; only rows already posted to the module are written.
        if (ds->State() != dsBrowse)
            ds->Cancel();
        // Gives the provider back, and so must come before the changes are applied: in memory mode
        // there is none to write through.
        ger->SetEmMemoria(false);
        ger->AplicarAlteracoes();
    }
    FGerenciais.clear();
}

void TnFprDMFPRLCTOCTB::DescartarGerenciais()
{
    FGerenciais.clear();
}

void TnFprDMFPRLCTOCTB::GerarContabilizacao()
{
    if (!nClasseDisponivel(L(kGeracao)))
        throw EnException(L("A geração da contabilização do faturamento não está disponível."));
    // Only an office that accounts on the accrual basis gets entries when its documents are written.
    const QVariant contabiliza = nDMSQLDataSet::PegarValorCampo(
        L("CFGESCRITORIO"), L("CONTABILIZA"), L("CODIGOESCRIT = ?"), {Param(L("pCodigoEscrit")).GetAsIntegerDef(0)});
    // A null or any value other than 1 ends the call without a message: the document is valid, it
    // simply gets no entries.
    if (contabiliza.isNull() || contabiliza.toString().trimmed() != L("1"))
        return;
    // The financial module's three kinds of document leave here; an invoice and billing's own
    // receivable go on to the billing contract.
    if (EhContaReceberFinanceiro() || EhContaPagar() || EhTransacao()) {
        GerarDocumentoFinanceiro();
        return;
    }
    std::unique_ptr<IKalvoGerarContabilizacao> geracao = CriarDMNovoAs<IKalvoGerarContabilizacao>(L(kGeracao));
    TnParametrosContabilizacao p;
    p.CodigoEscrit = Param(L("pCodigoEscrit")).GetAsIntegerDef(0);
    // Both ends of the period are the issue date, so the generation covers that single day.
    p.DataInicial = p.DataFinal = Param(L("pDataEmissao")).GetAsDate();
    p.Destino = 3;
    if (EhNota()) {
        // "0" goes with an invoice, found by series and number; "1" goes with a receivable, found
        // by its document number.
        p.Gerar = L("0");
        p.SerieNS = Param(L("pSerieNS")).GetAsString().trimmed();
        p.NumeroNS = Param(L("pNumeroNS")).GetAsString().trimmed();
    } else {
        p.Gerar = L("1");
        p.NumeroDcto = Param(L("pNumeroDcto")).GetAsString().trimmed();
    }
    const QList<TnMensagemContabilizacao> msgs = geracao->GerarContabilizacao(p);
    // An empty list means success. Any message at all, whatever its content, becomes part of one
    // exception, a line for each.
    if (msgs.isEmpty())
        return;
    QStringList textos;
    for (const TnMensagemContabilizacao &m : msgs)
        textos << m.Texto;
    throw EnException(textos.join(L("\n")));
}

// The financial module's own engine accounts its receivables, payables and transactions, by the rules of the
// tables linked to their accounts.
void TnFprDMFPRLCTOCTB::GerarDocumentoFinanceiro()
{
    const int escrit = Param(L("pCodigoEscrit")).GetAsIntegerDef(0);
    const int codigo = Param(L("pCodigoCabecalho")).GetAsIntegerDef(0);
    if (EhTransacao()) {
        // A transaction is identified by its code alone; the issue date is not used for it.
        nContabilizacao::RecriarContabilizacaoTransacao(escrit, codigo);
        return;
    }
    const QDate data = Param(L("pDataEmissao")).GetAsDate();
    // The period is again one day, and the list holds 1 for a payable or 0 for a receivable. The
    // document's code then goes into the matching field, which limits the run to that document and
    // must be set before Executar.
    TnContabilizacaoFpr engine(data, data, escrit, 3, {EhContaPagar() ? 1 : 0}, QString());
    (EhContaPagar() ? engine.CodigoPagarCab : engine.CodigoReceberCab) = codigo;
    engine.Executar();
    QStringList textos;
    // Only messages of types 0 and 1 refuse the document; other types are passed over.
    for (const TnMensagem &m : engine.Mensagens())
        if (m.Tipo == 0 || m.Tipo == 1)
            textos << m.Mensagem;
    if (!textos.isEmpty())
        throw EnException(textos.join(L("\n")));
}

void TnFprDMFPRLCTOCTB::CarregarContabilizacao()
{
    TnClientDataSet &ds = nClientDataSet();
    // An open row is cancelled before the set is emptied and filled again.
    if (ds.State() != dsBrowse)
        ds.Cancel();
    ds.EmptyDataSet();
    const int escrit = Param(L("pCodigoEscrit")).GetAsIntegerDef(0);
    // %1 takes the link table of the document's kind and %2 the condition on its key. The join
    // uses office and entry key together, as the key is matched within one office.
    QString sql = L("select L.FPRCHAVELCTOCTB, L.DATALCTOCTB, L.CONTACTBDEB, L.CONTACTBCRED, L.VALORLCTOCTB, "
                    "L.CODIGOHISTCTB, L.COMPLHISTCTB from FPRLCTOCTB L join %1 K on K.CODIGOESCRIT = L.CODIGOESCRIT "
                    "and K.FPRCHAVELCTOCTB = L.FPRCHAVELCTOCTB where L.CODIGOESCRIT = ? and %2 order by "
                    "L.FPRCHAVELCTOCTB");
    // The office comes first because its placeholder stands before those of %2; each branch
    // appends its values in the order of its condition.
    QVariantList params{escrit};
    if (EhNota()) {
        sql = sql.arg(L("SERVICONOTACTB"), L("K.SERIENS = ? and K.NUMERONS = ?"));
        params << Param(L("pSerieNS")).GetAsString().trimmed() << Param(L("pNumeroNS")).GetAsIntegerDef(0);
    } else if (EhContaReceberFinanceiro()) {
        sql = sql.arg(L("FPRCONTARECEBERCABCTB"), L("K.CODIGORECEBERCAB = ?"));
        params << Param(L("pCodigoCabecalho")).GetAsIntegerDef(0);
    } else if (EhContaPagar()) {
        sql = sql.arg(L("FPRCONTAPAGARCABCTB"), L("K.CODIGOPAGARCAB = ?"));
        params << Param(L("pCodigoCabecalho")).GetAsIntegerDef(0);
    } else if (EhTransacao()) {
        const int acerto = Param(L("pCodigoCabecalho")).GetAsIntegerDef(0);
        // An office that accounts gets the entries of a transaction that has none yet.
        const QVariant contabiliza =
            nDMSQLDataSet::PegarValorCampo(L("FPRCFGFINANCEIRO"), L("CONTABILIZA"), L("CODIGOESCRIT = ?"), {escrit});
        // Loading can therefore write. It does so only for a real transaction code, in an office
        // configured to account, and when no link row exists, so a second load does not generate
        // again. It has to happen before the select below, which would otherwise find nothing.
        if (acerto > 0 && !contabiliza.isNull() && contabiliza.toInt() != 0 &&
            !nDMSQLDataSet::PegarTemRegistro(L("FPRACERTOCTB"), L("CODIGOESCRIT = ? and CODIGOACERTO = ?"),
                                             {escrit, acerto}))
            nContabilizacao::RecriarContabilizacaoTransacao(escrit, acerto);
        sql = sql.arg(L("FPRACERTOCTB"), L("K.CODIGOACERTO = ?"));
        params << acerto;
    } else {
        sql = sql.arg(L("CONTARECEBERCTB"), L("K.NUMERODCTOCR = ?"));
        params << Param(L("pNumeroDcto")).GetAsString().trimmed();
    }
    Nutildb::TnSQLResult r = Nutildb::AbrirSQL(sql, params);
    // An entry without one of its sides shows it empty.
    const auto conta = [](const TnField *f) {
        return f->IsNull() || f->AsInt64() == 0 ? QVariant() : QVariant(f->AsInt64());
    };
    // The values follow the select list and the field order of DataModuleCreate.
    for (r->First(); !r->Eof(); r->Next())
        ds.AppendRow({r->Fields(0)->AsInt64(), r->Fields(1)->AsDate(), conta(r->Fields(2)), conta(r->Fields(3)),
                      QVariant::fromValue(r->Fields(4)->AsDecimal()), r->Fields(5)->Value(), r->Fields(6)->AsString()});
    // Leaves the first entry current after the appends. A caller that needs another entry has to
    // locate it again, as the split module's Refresh does.
    ds.First();
    NotificarGrades();
}

KALVO_REGISTER_CLASS(TnFprDMFPRLCTOCTB);
