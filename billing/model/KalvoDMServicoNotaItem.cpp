// Items of service invoices: fields, the item total, the invoice totals kept with the items in the same apply, and the
// browse.
#include "billing/model/KalvoDMServicoNotaItem.h"

#include "billing/model/KalvoDMServicoNota.h"
#include "framework/core/Exceptions.h"
#include "framework/core/Literal.h"
#include "framework/core/Nutil.h"
#include "framework/data/Nutildb.h"
#include "framework/data/Schema.h"

namespace
{

// Returns false for a null field, so ConfigurarCampo with a null sender does not start a
// calculation. Letter case is ignored.
bool EhCampo(const TnField *f, const char *nome)
{
    return f && f->FieldName().compare(L(nome), Qt::CaseInsensitive) == 0;
}

// Describes the item's columns for the entity and the browse alike. What only one of them needs is
// set in its own Recurso after this call, as the browse does with the sequence.
void DeclararCampos(TnRecursoDM &r)
{
    r.Campo(L("CODIGOESCRIT"))
        .Label(L("Escritório"))
        .Requerido()
        .Dicionario(L("CODIGOESCRIT"))
        .Lookup(L("TnMobDCEscritorio"), L("CODIGOESCRIT"), L("NOME"));
    {
        // Series and number are hidden but still declared and required, because both are part of
        // the item's key.
        TnCampoRecurso &c = r.Campo(L("SERIENS")).Label(L("Série")).Requerido().Dicionario(L("SERIENS")).Oculto();
        c.Definicao.Enabled = false;
        c.Definicao.CharCase = ecUpperCase;
        c.Definicao.LinkKeyFields = L("CODIGOESCRIT;SERIENS");
    }
    {
        TnCampoRecurso &c = r.Campo(L("NUMERONS")).Label(L("Número")).Requerido().Dicionario(L("NUMERONS")).Oculto();
        c.Definicao.LinkKeyFields = L("CODIGOESCRIT;SERIENS;NUMERONS");
    }
    {
        // The sequence tells the items of one invoice apart and completes the four-column key. It
        // is numbered automatically here.
        TnCampoRecurso &c =
            r.Campo(L("SEQSERVNOTAITEM")).Label(L("Sequência dos itens da NF")).Requerido().AutoIncrementar();
        c.Definicao.Hint = L("Sequência dos itens da nota fiscal gerado pelos serviços fixos e variáveis");
    }
    r.Campo(L("CODIGOSERVICOESCRIT"))
        .Label(L("Serviço"))
        .Requerido()
        .Dicionario(L("CODIGOSERVICOESCRIT"))
        .Lookup(L("KalvoDCServicoEscrit"), L("CODIGOSERVICOESCRIT"), L("DESCRSERVICOESCRIT"));
    r.Campo(L("OBSSERVNOTAITEM")).Label(L("Observação"));
    const struct {
        const char *nome, *label, *hint;
    } valores[] = {{"QTDADESERVNOTAITEM", "Quantidade", "Quantidade do serviço"},
                   {"VALORUNITSERVNOTAITEM", "Valor Unitário", "Valor unitário do serviço"},
                   {"VALORTOTALSERVNOTAITEM", "Valor Total", "Valor total do serviço"}};
    for (const auto &v : valores) {
        TnCampoRecurso &c = r.Campo(L(v.nome)).Label(L(v.label)).Requerido().Formato(L("#,##0.00"));
        c.Definicao.Hint = L(v.hint);
    }
    // Reopens the definition made in the loop to disable the total, which CalcularTotal derives
    // from quantity and unit value.
    r.Campo(L("VALORTOTALSERVNOTAITEM")).Definicao.Enabled = false;
    {
        TnCampoRecurso &c = r.Campo(L("SITANTECIPACAO"))
                                .Label(L("Antecipação"))
                                .Combo({L("Normal=1"), L("Cliente=2"), L("Escritório=3")});
        c.Definicao.Hint = L("Informa se o registro gerado tem origem de uma antecipação de pagamento por que parte");
        // The origin of the item is shown for information only and cannot be chosen.
        // DepoisConfigurar decides whether it is visible at all.
        c.Definicao.Enabled = false;
    }
    r.Campo(L("CODIGOMUNICIPAL")).Label(L("Código municipal")).Oculto();
    r.Campo(L("CODIGOATIVFEDERAL")).Label(L("Código CNAE")).Dicionario(L("CODIGOATIVFEDERAL")).Oculto();
    r.Campo(L("OBSERVLEITRANSP")).Label(QStringLiteral(" ")).Oculto();
}

} // namespace

TnRecursoDM TKalvoDMServicoNotaItem::Recurso()
{
    TnRecursoDM r;
    r.Tabela = L("SERVICONOTAITEM");
    r.TipoForm = ntfCadGrid;
    r.Caption = L("Item da Nota de Serviço");
    r.OrdemCaption = L("Código");
    r.CadCons = L("KalvoDCServicoNotaItem");
    r.Relatorios = {L("KalvoRRServicoNotaItem")};
    r.Menu({7}, L("02 Movimentos\\02 Faturamento"), L("Item da Nota de Serviço"), 11);
    r.DefAdic.Menus.last().criarMenu = false;
    DeclararCampos(r);
    return r;
}

bool TKalvoDMServicoNotaItem::MostraAntecipacao() const
{
    // If the option table has several rows, the one with the lowest CODIGOOPCAOSISTEMA counts, as
    // only the first row is read. No row, an empty option or any value but 2 hides the field.
    Nutildb::TnSQLResult op =
        Nutildb::AbrirSQL(L("select TIPOCONTROLECAIXA from OPCAOSISTEMA order by CODIGOOPCAOSISTEMA"), {}, &Conexao());
    if (op->IsEmpty())
        return false;
    const TnField *tipo = op->FieldByName(L("TIPOCONTROLECAIXA"));
    return !tipo->IsNull() && tipo->AsInteger() == 2;
}

void TKalvoDMServicoNotaItem::DepoisConfigurar(TnFormModel &form)
{
    TnDMClientDataSet::DepoisConfigurar(form);
    // The option is read once, and its result is applied to both the dataset field and the form's
    // control.
    const bool antecipacao = MostraAntecipacao();
    Campo(L("SITANTECIPACAO"))->SetVisible(antecipacao);
    EdVisibleField(L("SITANTECIPACAO"), antecipacao);
    for (int i = 0; i < nClientDataSet()->FieldCount(); ++i) {
        const QString nome = nClientDataSet()->Fields(i)->FieldName();
        // Every field that has a control on the form becomes read-only, except the observation.
        // Fields without a control are skipped, since there is nothing to lock.
        if (nome.compare(L("OBSSERVNOTAITEM"), Qt::CaseInsensitive) != 0 && form.EdFindFieldControl(nome))
            EdReadOnlyField(nome, true);
    }
}

// Items are written by the billing processes: typing one in is silently abandoned.
void TKalvoDMServicoNotaItem::nClientDataSetBeforeInsert()
{
    TnDMClientDataSet::nClientDataSetBeforeInsert();
    // During an import the insert goes through; otherwise Abort stops it without a message, unlike
    // the deletion below, which explains itself.
    if (!Importacao())
        Abort();
}

// Removing an item would leave the invoice's taxes and receivables behind;
// items go with their invoice through the cancel and delete process.
void TKalvoDMServicoNotaItem::nClientDataSetBeforeDelete()
{
    TnDMClientDataSet::nClientDataSetBeforeDelete();
    // Imports are exempt here too. The message names the process to use, because the user asked
    // for a deletion and needs to know where it can be done.
    if (!Importacao())
        throw EnException(L("Os itens da nota fiscal são gravados somente pelos processos de faturamento: "
                            "use o processo de cancelamento e exclusão de notas fiscais (Movimentos > Faturamento > "
                            "Cancelar/Excluir Nota Fiscal)."));
}

// The total is the quantity times the unit value, in cents; a new item takes
// it, a changed one when its quantity or unit value changed.
void TKalvoDMServicoNotaItem::CalcularTotal()
{
    TnClientDataSet *ds = nClientDataSet();
    // Outside insert and edit the record cannot be written, so the calculation is skipped.
    if (ds->State() != dsInsert && ds->State() != dsEdit)
        return;
    TnField *qtd = Campo(L("QTDADESERVNOTAITEM"));
    TnField *unit = Campo(L("VALORUNITSERVNOTAITEM"));
    // Without both factors there is no product, and the present total stays.
    if (qtd->IsNull() || unit->IsNull())
        return;
    // Protects a stored total while something else is edited. With quantity 2, unit value 10.00
    // and a stored total of 19.99, changing the observation keeps 19.99, while changing the
    // quantity to 3 gives 30.00.
    if (ds->State() == dsEdit && nValor::Comparar(qtd->Value(), qtd->OldValue()) == 0 &&
        nValor::Comparar(unit->Value(), unit->OldValue()) == 0)
        return;
    // Multiplies first and rounds only the product: 3 times 0.333 is 0.999 and becomes 1.00,
    // whereas rounding the unit value first would give 0.99.
    const Decimal total = Nutil::RoundValor(qtd->AsDecimal() * unit->AsDecimal(), 2);
    TnField *campoTotal = Campo(L("VALORTOTALSERVNOTAITEM"));
    // The total is disabled on the form, so an error on that field would point to something the
    // user cannot correct. It is raised again on the quantity, with both factors and the result in
    // the text.
    try {
        campoTotal->SetAsDecimal(total);
    } catch (const EnField &) {
        throw EnField(qtd->FieldName(),
                      L("Quantidade %1 vezes valor unitário %2 dá %3, que não cabe no campo \"Valor Total\".")
                          .arg(FormatarValorNota(qtd->AsDecimal()), FormatarValorNota(unit->AsDecimal()),
                               FormatarValorNota(total)));
    }
}

void TKalvoDMServicoNotaItem::ConfigurarCampo(TnField *sender)
{
    TnDMClientDataSet::ConfigurarCampo(sender);
    // Either factor changes the product, so both lead to the calculation; no other field does.
    if (EhCampo(sender, "QTDADESERVNOTAITEM") || EhCampo(sender, "VALORUNITSERVNOTAITEM"))
        CalcularTotal();
}

void TKalvoDMServicoNotaItem::ConfigurarAutoValor(TnField *sender)
{
    TnDMClientDataSet::ConfigurarAutoValor(sender);
    // A null sender means that no single field caused the call. Changes of one field are left to
    // ConfigurarCampo.
    if (!sender)
        CalcularTotal();
}

// The invoice's amounts follow its items inside the same apply: a failure
// there rolls the item back with it.
void TKalvoDMServicoNotaItem::nDataSetProviderAfterUpdateRecord(TnDataSetProvider *sender, TnClientDataSet *source,
                                                                TnDelta &delta, TnUpdateKind kind)
{
    TnDMClientDataSet::nDataSetProviderAfterUpdateRecord(sender, source, delta, kind);
    // Identifies an invoice by office, series and number. The generated comparison is what
    // notas.contains uses to keep an invoice from being listed twice.
    struct Chave {
        int escrit;
        QString serie;
        int numero;
        bool operator==(const Chave &) const = default;
    };
    QList<Chave> notas;
    // Reads the key before the change when antiga is true and after it when false, and adds it to
    // the list if it is not there yet.
    auto chave = [&](bool antiga) {
        const TnDeltaField &e = delta.FieldByName(L("CODIGOESCRIT"));
        const TnDeltaField &s = delta.FieldByName(L("SERIENS"));
        const TnDeltaField &n = delta.FieldByName(L("NUMERONS"));
        const QVariant ve = antiga ? e.OldValue() : e.Value();
        const QVariant vs = antiga ? s.OldValue() : s.Value();
        const QVariant vn = antiga ? n.OldValue() : n.Value();
        // An incomplete key cannot name an invoice, so it is left out.
        if (nValor::IsNull(ve) || nValor::IsNull(vs) || nValor::IsNull(vn))
            return;
        const Chave c{nValor::AsInteger(ve, L("CODIGOESCRIT")), nValor::AsString(vs),
                      nValor::AsInteger(vn, L("NUMERONS"))};
        if (!notas.contains(c))
            notas.append(c);
    };
    // An inserted item has no earlier key and a deleted one no new key, while an update takes
    // both. An item moved from invoice 10 to 11 therefore recalculates both invoices; if it stays
    // in 10, the two equal keys become one recalculation.
    if (kind != ukInsert)
        chave(true);
    if (kind != ukDelete)
        chave(false);
    // The module's own connection is passed on, so the totals are written where the item is being
    // applied and share its outcome.
    for (const Chave &c : notas)
        RecalcularTotaisServicoNota(c.escrit, c.serie, c.numero, &Conexao());
}

void TKalvoDMServicoNotaItem::AtualizarNotasAbertas()
{
    // While changes are still waiting to be applied, the recalculation for them has not run yet,
    // so refreshing the invoices would be too early.
    if (nClientDataSet()->ChangeCount() > 0)
        return;
    // Only invoice modules that are open, in browse state and without pending changes are
    // refreshed, so nobody's unfinished edit is disturbed. The qualified call runs the base
    // version of Refresh directly, bypassing any override.
    for (TnComponent *c : nInstancias(L("TKalvoDMServicoNota")))
        if (auto *nota = qobject_cast<TnDMClientDataSet *>(c))
            if (nota->nClientDataSet()->Active() && nota->nClientDataSet()->ChangeCount() == 0 &&
                nota->nClientDataSet()->State() == dsBrowse)
                nota->TnDMClientDataSet::Refresh();
}

void TKalvoDMServicoNotaItem::nClientDataSetAfterPost()
{
    // The base goes first, so the count of pending changes tested by AtualizarNotasAbertas
    // reflects what it has done.
    TnDMClientDataSet::nClientDataSetAfterPost();
    AtualizarNotasAbertas();
}

void TKalvoDMServicoNotaItem::nClientDataSetAfterDelete()
{
    TnDMClientDataSet::nClientDataSetAfterDelete();
    AtualizarNotasAbertas();
}

KALVO_REGISTER_CLASS(TKalvoDMServicoNotaItem);

// ---------------------------------------------------------------- browse

TnRecursoDM TKalvoDCServicoNotaItem::Recurso()
{
    TnRecursoDM r;
    r.Tabela = L("SERVICONOTAITEM");
    r.TipoForm = ntfConGrid;
    r.Caption = L("Item da Nota de Serviço");
    r.OrdemCaption = L("Código");
    r.CadCons = L("KalvoDMServicoNotaItem");
    r.Menu({7}, L("02 Movimentos\\02 Faturamento\\00 Consultas"), L("Item da Nota de Serviço"), 15);
    r.DefAdic.Menus.last().criarMenu = false;
    DeclararCampos(r);
    // Undoes the automatic numbering set by the shared DeclararCampos, so it must come after that
    // call; the browse only shows sequences.
    r.Campo(L("SEQSERVNOTAITEM")).AutoIncrementar(false);
    return r;
}

KALVO_REGISTER_CLASS(TKalvoDCServicoNotaItem);
