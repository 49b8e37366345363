// Advance payments of a client's variable services from a cash entry.
#include "billing/processes/KalvoDPCaixaItemPgtoAntecip.h"

#include "billing/model/KalvoDMCaixaItem.h"

#include "framework/core/Action.h"
#include "framework/core/Exceptions.h"
#include "framework/core/FormatoNumero.h"
#include "framework/core/Literal.h"
#include "framework/core/Nutil.h"
#include "framework/data/Connection.h"
#include "framework/data/Nutildb.h"
#include "framework/data/SQLDataSet.h"

#include <QDateTime>
#include <QScopeGuard>

namespace
{
const QString kClasse = QStringLiteral("TKalvoDPCaixaItemPgtoAntecip");
// Both constants go into a column called SITANTECIPACAO, but in different tables: this one into
// the cash item, the next into the variable service.
constexpr int kPagamentoAntecipacao = 4;
constexpr int kNaoGeraContaReceber = 2;
} // namespace

void TKalvoDPCaixaItemPgtoAntecip::GerarPrincAction(TnActionList &list, int host)
{
    if (!nRamoAtende({7}, host))
        return;
    TnAction *a = nNovaActionClasse(list, kClasse, QString(), L("Pagamento de Antecipação de Clientes/Escritórios"));
    a->SetCriarMenu(false);
    a->SetControlaDireito(false);
}

void TKalvoDPCaixaItemPgtoAntecip::DataModuleCreate()
{
    TnDMPowerParamGrid::DataModuleCreate();
    // Executar just reads, and Pagar opens its own transaction on the connection of the cash item
    // module.
    SetTransacaoExecucao(false);
    TnpqPowerParam &p = npqPowerParam();
    p.SetCaption(L("Pagamento de Antecipação de Clientes/Escritórios"));
    int pos = 0;
    // Hidden because the caller supplies them: they name the cash entry and the client, and select
    // which services are listed.
    for (const char *alias : {"pCodigoEscrit", "pCodigoCliente", "pSeqLcto", "pSitAntecipacao"})
        p.Add({.Alias = L(alias), .ParType = npqptHidden, .Position = pos++});
    TnClientDataSet &ds = nClientDataSet();
    ds.AddField(L("CodigoServicoEscrit"), TnFieldType::Integer)->SetDisplayLabel(L("Serviço"));
    ds.AddField(L("DescrServicoEscrit"), TnFieldType::String, 50)->SetDisplayLabel(L("Descrição"));
    ds.AddField(L("DataServVar"), TnFieldType::Date)->SetDisplayLabel(L("Data"));
    ds.AddField(L("SeqServVar"), TnFieldType::Integer)->SetDisplayLabel(L("Sequência"));
    // Holds the formatted text shown in the grid, which is why Pagar does not calculate with it.
    ds.AddField(L("ValorTotalServVar"), TnFieldType::String, 15)->SetDisplayLabel(L("Valor"));
    ds.AddField(L("ObservServVar"), TnFieldType::String, 50)->SetDisplayLabel(L("Observação"));
    ds.AddField(L("Controle"), TnFieldType::String, 1)->SetVisible(false);
    ds.CreateDataSet();
    ds.SetIndexFieldNames(L("CodigoServicoEscrit;SeqServVar"));
    // Pagar marks a paid row with an asterisk and this filter then hides it, so the list needs no
    // new query after each payment.
    ds.SetFilter([](TnClientDataSet *d) { return d->FieldByName(L("Controle"))->AsString() != L("*"); });
}

// Reads a hidden parameter as a number: " 12 " gives 12, while empty or non-numeric text gives -1.
// The const_cast is there because Param is not a const method.
int TKalvoDPCaixaItemPgtoAntecip::Inteiro(const char *alias) const
{
    bool ok = false;
    const int v = const_cast<TKalvoDPCaixaItemPgtoAntecip *>(this)->Param(L(alias)).GetAsString().trimmed().toInt(&ok);
    return ok ? v : -1;
}

void TKalvoDPCaixaItemPgtoAntecip::Executar()
{
    TnDMPowerParamGrid::Executar();
    const int escrit = Inteiro("pCodigoEscrit");
    const int cliente = Inteiro("pCodigoCliente");
    const int sit = Inteiro("pSitAntecipacao");
    FTitulo = sit == 3 ? L("Pagamento de Antecipação de Cliente") : L("Pagamento de Antecipação do Escritório");
    TnClientDataSet &ds = nClientDataSet();
    ds.EmptyDataSet();
    // Lists services not invoiced and not yet paid in advance. A null SITANTECIPACAO counts as 1
    // and is left out, as is the situation passed in: with 3, rows holding 1, 3 or null are
    // skipped and rows holding 2 are listed.
    Nutildb::TnSQLResult r = Nutildb::AbrirSQL(
        L("select sv.CODIGOSERVICOESCRIT, es.DESCRSERVICOESCRIT, sv.DATASERVVAR, sv.SEQSERVVAR, sv.VALORTOTALSERVVAR, "
          "sv.OBSERVSERVVAR from SERVICOVARIAVEL sv left join SERVICOESCRIT es on es.CODIGOSERVICOESCRIT = "
          "sv.CODIGOSERVICOESCRIT where sv.CODIGOESCRIT = ? and sv.CODIGOCLIENTE = ? and "
          "coalesce(sv.SITANTECIPACAO, 1) <> 1 and coalesce(sv.SITANTECIPACAO, 1) <> ? and sv.SERIENS is null and "
          "sv.NUMERONS is null and sv.CHAVEPGTOANTECIP is null order by sv.CODIGOSERVICOESCRIT, sv.SEQSERVVAR"),
        {escrit, cliente, sit});
    for (r->First(); !r->Eof(); r->Next()) {
        const Decimal valor = r->Fields(4)->IsNull() ? Decimal() : Nutil::RoundValor(r->Fields(4)->AsDecimal(), 2);
        ds.AppendRow({r->Fields(0)->Value(), r->Fields(1)->Value(), r->Fields(2)->Value(), r->Fields(3)->Value(),
                      nFormatarNumero(valor, 2), r->Fields(5)->Value(), L(" ")});
    }
    ds.First();
}

// Pays the service on the current row: adds an item to the cash entry, marks the service with the
// key of that item and hides the row. Item and service are written on one connection within one
// transaction, so the commit covers both.
void TKalvoDPCaixaItemPgtoAntecip::Pagar()
{
    TnClientDataSet &lista = nClientDataSet();
    if (!lista.Active() || lista.IsEmpty())
        return;
    const int escrit = Inteiro("pCodigoEscrit");
    const int cliente = Inteiro("pCodigoCliente");
    const int seqLcto = Inteiro("pSeqLcto");
    const int servico = lista.FieldByName(L("CodigoServicoEscrit"))->AsInteger();
    const QDate data = lista.FieldByName(L("DataServVar"))->AsDate();
    const int seq = lista.FieldByName(L("SeqServVar"))->AsInteger();
    // The values follow the order of the markers in onde. In the update they come after the four
    // values of the set clause, so the two lists must keep that order.
    const QVariantList chaveServico = {escrit, cliente, servico, data, seq};
    // Serves two calls. The update uses it whole, while the value lookup takes mid(7), which cuts
    // the seven characters of " where " and leaves the bare condition; the leading space therefore
    // matters.
    const QString onde = L(" where CODIGOESCRIT = ? and CODIGOCLIENTE = ? and CODIGOSERVICOESCRIT = ? and "
                           "DATASERVVAR = ? and SEQSERVVAR = ?");

    // The open cash item module of the cash entry (a new one when none is open).
    TnComponent *obj = CriarDM(L("TKalvoDMCaixaItem"));
    auto devolver = qScopeGuard([&] { DestruirDM(obj); });
    auto *ci = dynamic_cast<TKalvoDMCaixaItem *>(obj);
    if (!ci)
        throw EnException(L("Os itens do caixa não estão disponíveis."));
    if (!ci->nClientDataSet()->Active())
        ci->nClientDataSetOpen();
    ci->SetChamarAcaoALT_I(false);
    // Declared after devolver and so run before it, while the module has not yet been given back.
    // It also runs when an exception leaves the method.
    const auto religar = qScopeGuard([&] { ci->SetChamarAcaoALT_I(true); });

    TnDMConexao &con = ci->Conexao();
    try {
        // Lives inside the try block, so on an exception it is destroyed without a commit before
        // the catch block starts to restore the module.
        TnTransacao t(con);
        // The value as listed, two decimals, read again from the service itself.
        const QVariant total = nDMSQLDataSet::PegarValorCampo(L("SERVICOVARIAVEL"), L("VALORTOTALSERVVAR"), onde.mid(7),
                                                              chaveServico, &con);
        const Decimal valor =
            nValor::IsNull(total) ? Decimal() : Nutil::RoundValor(nValor::AsDecimal(total, L("valor")), 2);
        TnClientDataSet *ds = ci->nClientDataSet();
        ds->Append();
        ci->Campo(L("CODIGOESCRIT"))->SetAsInteger(escrit);
        ci->Campo(L("SEQLCTO"))->SetAsInteger(seqLcto);
        ci->Campo(L("CODIGOSERVICOESCRIT"))->SetAsInteger(servico);
        ci->Campo(L("VALORCAIXAITEM"))->SetAsDecimal(valor);
        ci->Campo(L("SITANTECIPACAO"))->SetAsInteger(kPagamentoAntecipacao);
        ds->Post();
        // The service gone meanwhile: only the item is written.
        Nutildb::ExecutarSQLDireto(L("update SERVICOVARIAVEL set SITANTECIPACAO = ?, CHAVEPGTOANTECIP = ?, "
                                     "CODIGOUSUARIO = ?, DATAHORALCTO = ?") +
                                       onde,
                                   QVariantList{kNaoGeraContaReceber,
                                                KalvoCaixaItem::ChaveCaixaItem(escrit, seqLcto, servico),
                                                con.CodigoUsuario(), QDateTime::currentDateTime()} +
                                       chaveServico,
                                   &con);
        t.Commit();
    } catch (...) {
        // Brings the module's dataset back in line with the database: first a row still being
        // edited is cancelled, then posted changes are discarded, then the data and the totals of
        // the entry are reloaded.
        TnClientDataSet *ds = ci->nClientDataSet();
        if (ds->State() == dsInsert || ds->State() == dsEdit)
            ds->Cancel();
        ds->CancelUpdates();
        ci->Refresh();
        ci->AtualizarValores(Decimal(), ci->ValorTotal(), Decimal(), IKalvoCaixaItem::opRecarregar, escrit, seqLcto,
                             QDate());
        // Passes the original exception on, so the marking below is not reached and the service
        // stays in the list.
        throw;
    }
    // Paid: hidden from the list.
    lista.Edit();
    lista.FieldByName(L("Controle"))->SetAsString(L("*"));
    lista.Post();
}

KALVO_REGISTER_CLASS(TKalvoDPCaixaItemPgtoAntecip);
