// Client billing preview: fixed and variable services of a range converted to local money by the quote of the
// day the currency names, grouped by origin when asked; nothing is written here.
#include "billing/processes/KalvoDPPreviaCliente.h"

#include "billing/model/KalvoMensagens.h"
#include "billing/processes/KalvoServicoVariavelApoio.h"
#include "framework/core/Exceptions.h"
#include "framework/core/Literal.h"
#include "framework/data/Nutildb.h"
#include "framework/data/SQLDataSet.h"
#include "framework/modules/Action.h"
#include "framework/modules/DMClientDataSet.h"
#include "framework/modules/ExibirModal.h"
#include "framework/users/Rights.h"
#include "framework/users/Users.h"

#include <algorithm>

namespace
{
namespace A = KalvoServicoVariavelApoio;
} // namespace

void TKalvoDPPreviaCliente::GerarPrincAction(TnActionList &list, int host)
{
    A::Acao(list, host, L("TKalvoDPPreviaCliente"), L("03 Consultas"), L("Prévia do Cliente"), 150, true);
}

void TKalvoDPPreviaCliente::DataModuleCreate()
{
    TnDMPowerParamGrid::DataModuleCreate();
    TnpqPowerParam &p = npqPowerParam();
    p.SetCaption(L("Prévia do Cliente"));
    p.Add(A::ParamCliente(L("pCodigoCliente"), 1, false));
    p.Add(A::ParamEscritorio(L("pCodigoEscrit"), 2, true, L("Escritório"), true));
    p.Add(A::ParamData(L("pDataInicial"), L("Data Inicial"), 3, true));
    p.Add(A::ParamData(L("pDataFinal"), L("Data Final"), 4, true));
    p.Add(A::ParamData(L("pDataBase"), L("Data Base"), 5, true));
    p.Add({.Alias = L("pMostrarEscritorio"),
           .Caption = L("Mostrar Escritório"),
           .Position = 6,
           .Requerid = true,
           .Value = L("0"),
           .Dicionario = L("DICSIMNAO")});
    p.Add({.Alias = L("pSepararServicos"),
           .Caption = L("Separar Serviços Fixos dos Variáveis"),
           .Position = 7,
           .Requerid = true,
           .Value = L("0"),
           .Dicionario = L("DICSIMNAO")});
    p.Add({.Alias = L("pMostarOrigem"),
           .Caption = L("Mostrar Origem dos Serviços"),
           .Position = 8,
           .Requerid = true,
           .Value = L("0"),
           .Dicionario = L("DICSIMNAO")});
    p.OnParamChange = [this](TnpqPowerParam &s, TnpqParamItem &i) { npqPowerParamParamChange(s, i); };

    // The column order is a contract: AdicionarLinha, the group headers and AbrirGrupo fill rows
    // by position, so a field added or moved here needs the same change in their value lists.
    TnClientDataSet &ds = nClientDataSet();
    ds.AddField<TnStringField>(L("Controle"), 1)->SetDisplayLabel(L(" "));
    ds.AddField<TnStringField>(L("Origem"), 1)->SetVisible(false);
    ds.AddField<TnIntegerField>(L("CodigoServicoEscrit"))->SetDisplayLabel(L("Serviço"));
    ds.AddField<TnStringField>(L("DescrServicoEscrit"), 50)->SetDisplayLabel(L("Descrição"));
    ds.AddField<TnStringField>(L("OrigemDescr"), 10)->SetDisplayLabel(L("Origem"));
    ds.AddField<TnIntegerField>(L("CodigoEscrit"))->SetDisplayLabel(L("Escritório"));
    ds.AddField<TnFMTBCDField>(L("Qtd"), 2, 18)->SetDisplayLabel(L("Quantidade"));
    for (const char *n : {"ValorUnit", "ValorTotal"}) {
        TnField *f = ds.AddField<TnFMTBCDField>(L(n), 6, 18);
        f->SetDisplayLabel(L(n) == L("ValorUnit") ? L("Valor Unitário") : L("Valor Total"));
        f->SetDisplayFormat(L("#,##0.00"));
    }
    // SeqServ and DataServ are hidden key parts: EditarServico uses them to find the record behind
    // a row, the sequence for variable services only.
    ds.AddField<TnIntegerField>(L("SeqServ"))->SetVisible(false);
    ds.AddField<TnDateField>(L("DataServ"))->SetVisible(false);
    ds.CreateDataSet(); // the grid does not edit: a service is changed in its own form
    // Enter or a double click: a group's header closes or opens it, a service opens in its own form.
    AdicionarGrade({.Nome = L("grdPrevia"), .DataSet = &ds, .OnEscolher = [this](int linha) {
                        TnClientDataSet &d = nClientDataSet();
                        d.SetRecNo(linha + 1);
                        const QString controle = d.FieldByName(L("Controle"))->AsString();
                        // Controle tells the rows apart: "-" is the header of an open group, "+"
                        // of a closed one, and an empty text is a service.
                        if (controle == L("-"))
                            FecharGrupo();
                        else if (controle == L("+"))
                            AbrirGrupo();
                        else
                            EditarServico();
                    }});
}

void TKalvoDPPreviaCliente::npqPowerParamParamChange(TnpqPowerParam &, TnpqParamItem &item)
{
    if (item.Alias().compare(L("pSepararServicos"), Qt::CaseInsensitive) != 0)
        return;
    // With the groups separated their headers already tell the origin, so the origin option is
    // disabled, no longer required and set back to "0". Joining them again enables it but does not
    // restore an earlier "1".
    const bool juntos = item.GetAsString() == L("0");
    EdEnabledField(L("pMostarOrigem"), juntos);
    EdRequiredField(L("pMostarOrigem"), juntos);
    if (!juntos)
        Param(L("pMostarOrigem")).SetAsString(L("0"));
}

// Gives the factor that turns an amount in the given currency into local money, using a quote day
// derived from FDataBase, which Executar has to set first. Currency 0, a quote kind other than 1,
// 2 or 7, and a missing quote give 1, so the amount stays as it is: 10,00 becomes 52,00 with a
// quote of 5,20 and remains 10,00 without one.
Decimal TKalvoDPPreviaCliente::Taxa(int moeda) const
{
    if (moeda == 0)
        return Decimal(1);
    const int tipo = A::TipoCotacao(moeda);
    if (tipo != 1 && tipo != 2 && tipo != 7)
        return Decimal(1); // no quote day is named: shown unconverted
    const std::optional<Decimal> cotacao = A::Cotacao(moeda, A::DataCotacao(tipo, FDataBase));
    return cotacao ? *cotacao : Decimal(1);
}

// Works on FCodigoEscrit, FDataInicial and FDataFinal, so Executar calls it only after filling
// them; its exception stops the run before the services are read.
void TKalvoDPPreviaCliente::VerificarLimites() const
{
    if (nUsuarios().PrecisaPrimeiroAdministrador() ||
        PegarDireito(L("dirLctoFatur")) == TnDMDireitoUsuario::NivelTotal())
        return;
    const QVariantList lim = nDMSQLDataSet::PegarValorCampo(L("ESCRITORIO"), L("DATAINICIALFATUSU, DATAFINALFATUSU"),
                                                            L("CODIGOESCRIT = ?"), {FCodigoEscrit})
                                 .toList();
    if (nValor::IsNull(lim.value(0)))
        throw EnException(KalvoMensagens::KalvoSPeriodoFatUsuNaoEspecificado());
    const QDate inicio = nValor::AsDate(lim.value(0), L("DATAINICIALFATUSU"));
    // A missing last date leaves the limit open at the end, whereas a missing first date was
    // refused just above. With limits 01/03 to 31/03, a range of 01/03 to 05/04 is refused; with
    // no last date it passes.
    const QDate fim = nValor::IsNull(lim.value(1)) ? QDate() : nValor::AsDate(lim.value(1), L("DATAFINALFATUSU"));
    if (inicio > FDataInicial || (fim.isValid() && fim < FDataFinal))
        throw EnException(KalvoMensagens::nCtbSDataLctoForaDoLimiteUsu(inicio, fim));
}

// Keeps FTotalGeral in step with the rows. The kind gives the direction, negative kinds being
// deducted, and `sinal` says whether the amount enters (1) or leaves (-1): kind -1 with 50,00
// changes the total by -50,00 on entering and by +50,00 on leaving.
void TKalvoDPPreviaCliente::Somar(const QVariant &tipo, const Decimal &valor, int sinal)
{
    if (nValor::IsNull(tipo))
        return; // a service without a kind does not count
    FTotalGeral += (nValor::AsInteger(tipo, L("TIPOSERVICO")) >= 0 ? valor : -valor) * Decimal(sinal);
}

// Unit price and total are multiplied by the rate while the quantity is not, so the row still
// reads as quantity times price.
void TKalvoDPPreviaCliente::AdicionarLinha(const TnLinha &l)
{
    const Decimal taxa = Taxa(l.moeda);
    nClientDataSet().AppendRow({QString(), QString(l.origem), l.servico, l.descricao,
                                l.origem == u'F' ? L("Fixo") : L("Variável"), l.escrit, l.qtd.ToVariant(),
                                (l.unit * taxa).ToVariant(), (l.total * taxa).ToVariant(), l.seq, l.data});
}

// Gathers both kinds of service into one list, sorts it, then builds the rows, the group headers
// and the total from it in a single pass. The list is kept in FLinhas, from which AbrirGrupo
// refills a closed group without a new query.
void TKalvoDPPreviaCliente::Executar()
{
    TnDMPowerParamGrid::Executar();
    FTotalGeral = Decimal();
    FSepararServicos = Param(L("pSepararServicos")).GetAsString() == L("1");
    FCodigoCliente = Param(L("pCodigoCliente")).GetAsIntegerDef(-1);
    FCodigoEscrit = Param(L("pCodigoEscrit")).GetAsIntegerDef(0);
    const auto data = [this](const char *alias) {
        const QDate d = Param(L(alias)).GetAsDate();
        return d.isValid() ? d : QDate::currentDate();
    };
    FDataInicial = data("pDataInicial");
    FDataFinal = data("pDataFinal");
    FDataBase = data("pDataBase");
    VerificarLimites();

    const QString escritorios = Param(L("pCodigoEscrit")).GetAsString();
    // The last date comes before the first because the query tests overlap: a service must start
    // by the end of the range and not end before its beginning. For 01/03 to 31/03, one valid from
    // 01/01 with no end is included and one that ended on 28/02 is not.
    QVariantList pf{FCodigoCliente, FDataFinal, FDataInicial};
    QString fixos = L("select F.CODIGOSERVICOESCRIT, S.DESCRSERVICOESCRIT, F.CODIGOESCRIT, F.CODIGOMOEDA, "
                      "F.VALORSERVICOFIXO, F.COMPETINICIALVALID, S.TIPOSERVICO from SERVICOFIXO F "
                      "join SERVICOESCRIT S on S.CODIGOSERVICOESCRIT = F.CODIGOSERVICOESCRIT "
                      "where F.CODIGOCLIENTE = ? and F.COMPETINICIALVALID <= ? "
                      "and (F.COMPETFINALVALID is null or F.COMPETFINALVALID >= ?)");
    // Filtro receives pf as well as the offices, and its text follows the three fixed
    // placeholders, so their values must already be in the list. The order by is added later,
    // since it has to come after this condition.
    fixos += A::Filtro(L("F.CODIGOESCRIT"), escritorios, pf);
    QVariantList pv{FCodigoCliente, FDataInicial, FDataFinal};
    // Only services not yet tied to an invoice enter: series and number must both be null.
    QString variaveis =
        L("select V.CODIGOSERVICOESCRIT, S.DESCRSERVICOESCRIT, V.CODIGOESCRIT, V.QTDADESERVVAR, "
          "V.VALORUNITSERVVAR, V.VALORTOTALSERVVAR, V.DATASERVVAR, V.SEQSERVVAR, S.TIPOSERVICO "
          "from SERVICOVARIAVEL V join SERVICOESCRIT S on S.CODIGOSERVICOESCRIT = V.CODIGOSERVICOESCRIT "
          "where V.CODIGOCLIENTE = ? and V.DATASERVVAR between ? and ? "
          "and V.SERIENS is null and V.NUMERONS is null");
    variaveis += A::Filtro(L("V.CODIGOESCRIT"), escritorios, pv);

    QList<TnLinha> linhas;
    {
        const Nutildb::TnSQLResult f = Nutildb::AbrirSQL(fixos + L(" order by F.CODIGOSERVICOESCRIT"), pf);
        for (f->First(); !f->Eof(); f->Next()) {
            // A fixed service has no quantity of its own here: it counts as 1, so unit price and
            // total are the same value. The start of its validity serves as its date and is what
            // EditarServico searches by.
            TnLinha l{.origem = u'F',
                      .servico = f->FieldByName(L("CODIGOSERVICOESCRIT"))->AsInteger(),
                      .escrit = f->FieldByName(L("CODIGOESCRIT"))->AsInteger(),
                      .moeda = f->FieldByName(L("CODIGOMOEDA"))->AsInteger(),
                      .descricao = f->FieldByName(L("DESCRSERVICOESCRIT"))->AsString(),
                      .tipoServico = f->FieldByName(L("TIPOSERVICO"))->Value(),
                      .qtd = Decimal(1),
                      .unit = f->FieldByName(L("VALORSERVICOFIXO"))->AsDecimal(),
                      .total = f->FieldByName(L("VALORSERVICOFIXO"))->AsDecimal(),
                      .data = f->FieldByName(L("COMPETINICIALVALID"))->AsDate()};
            linhas << l;
        }
        const Nutildb::TnSQLResult v = Nutildb::AbrirSQL(variaveis + L(" order by V.CODIGOSERVICOESCRIT"), pv);
        for (v->First(); !v->Eof(); v->Next()) {
            TnLinha l{.origem = u'V',
                      .servico = v->FieldByName(L("CODIGOSERVICOESCRIT"))->AsInteger(),
                      .escrit = v->FieldByName(L("CODIGOESCRIT"))->AsInteger(),
                      .seq = v->FieldByName(L("SEQSERVVAR"))->AsInteger(),
                      .descricao = v->FieldByName(L("DESCRSERVICOESCRIT"))->AsString(),
                      .tipoServico = v->FieldByName(L("TIPOSERVICO"))->Value(),
                      .qtd = v->FieldByName(L("QTDADESERVVAR"))->AsDecimal(),
                      .unit = v->FieldByName(L("VALORUNITSERVVAR"))->AsDecimal(),
                      .total = v->FieldByName(L("VALORTOTALSERVVAR"))->AsDecimal(),
                      .data = v->FieldByName(L("DATASERVVAR"))->AsDate()};
            linhas << l;
        }
    }
    // Separated, 'F' sorts before 'V' and the service code orders each group; joined, only the
    // code counts. The sort is stable, so for equal codes the fixed service stays ahead, having
    // been added first: fixed 10 and 30 with variable 10 and 20 give F10, V10, V20, F30 joined and
    // F10, F30, V10, V20 separated.
    std::stable_sort(linhas.begin(), linhas.end(), [this](const TnLinha &a, const TnLinha &b) {
        if (FSepararServicos && a.origem != b.origem)
            return a.origem < b.origem;
        return a.servico < b.servico;
    });
    if (linhas.isEmpty())
        return; // the previous client's rows and header stay; the total reads 0,00
    FLinhas = linhas;
    PreencherCabecalho();

    TnClientDataSet &ds = nClientDataSet();
    ds.EmptyDataSet();
    // Without index fields the rows keep the order in which they are appended; closing and opening
    // groups depends on each header standing right before its services.
    ds.SetIndexFieldNames(QString());
    ds.FieldByName(L("Controle"))->SetVisible(FSepararServicos);
    ds.FieldByName(L("OrigemDescr"))->SetVisible(Param(L("pMostarOrigem")).GetAsString() == L("1"));
    ds.FieldByName(L("CodigoEscrit"))->SetVisible(Param(L("pMostrarEscritorio")).GetAsString() == L("1"));
    // A null QChar differs from both origins, so the first service gets a header above it when the
    // groups are separated.
    QChar anterior;
    for (const TnLinha &l : std::as_const(FLinhas)) {
        if (FSepararServicos && l.origem != anterior)
            ds.AppendRow({L("-"), QString(l.origem), QVariant(),
                          l.origem == u'F' ? L("Serviços Fixos") : L("Serviços Variáveis")});
        anterior = l.origem;
        AdicionarLinha(l);
        Somar(l.tipoServico, l.total * Taxa(l.moeda), 1);
    }
    ds.First();
    // The same as lines, for a run without the grid (command line, scheduled job).
    MsgTree(tmInformacao, L("Cliente: ") + FCliente);
    MsgTree(tmInformacao, L("Cobrador: ") + FCobrador);
    MsgTree(tmInformacao, L("Dias Vencimento: ") + FDiasVencimento);
    // Reads by row number instead of moving the cursor; group headers are skipped because only
    // services have an empty Controle.
    for (int r = 0; r < ds.RecordCount(); ++r) {
        const auto v = [&](const char *campo) { return ds.ValueAt(r, ds.FieldIndex(L(campo))); };
        if (!nValor::IsNull(v("Controle")) && !v("Controle").toString().isEmpty())
            continue;
        MsgTree(tmInformacao,
                L("%1 %2 - %3 %4 x %5 = %6")
                    .arg(v("OrigemDescr").toString(), QString::number(v("CodigoServicoEscrit").toInt()),
                         v("DescrServicoEscrit").toString(), A::FormatarValor(nValor::AsDecimal(v("Qtd"), QString())),
                         A::FormatarValor(nValor::AsDecimal(v("ValorUnit"), QString())),
                         A::FormatarValor(nValor::AsDecimal(v("ValorTotal"), QString()))));
    }
    MsgTree(tmInformacao, L("Total Geral: ") + TextoTotal());
}

void TKalvoDPPreviaCliente::PreencherCabecalho()
{
    // True when the parameter text is just one office number: "3" equals its own number, while a
    // text listing several offices does not. The collector and due day then come from the client's
    // contract with that office, otherwise from the client's own record.
    const bool umEscritorio = Param(L("pCodigoEscrit")).GetAsString().trimmed() == QString::number(FCodigoEscrit);
    const QVariant nome =
        nDMSQLDataSet::PegarValorCampo(L("PESSOAFINANCEIRO"), L("NOME"), L("CODIGOPESSOAFIN = ?"), {FCodigoCliente});
    const QVariantList conta =
        (umEscritorio
             ? nDMSQLDataSet::PegarValorCampo(L("SERVICOCONTRATO C left join CAIXACONTA K on K.CODIGOCAIXACONTA = "
                                                "C.CODIGOCAIXACONTA"),
                                              L("C.CODIGOCAIXACONTA, K.DESCRCAIXACONTA, C.DIAVCTO"),
                                              L("C.CODIGOESCRIT = ? and C.CODIGOCLIENTE = ?"),
                                              {FCodigoEscrit, FCodigoCliente})
             : nDMSQLDataSet::PegarValorCampo(L("PESSOAFINCLIENTE C left join CAIXACONTA K on K.CODIGOCAIXACONTA = "
                                                "C.CODIGOCAIXACONTA"),
                                              L("C.CODIGOCAIXACONTA, K.DESCRCAIXACONTA, C.DIAVCTO"),
                                              L("C.CODIGOPESSOAFIN = ?"), {FCodigoCliente}))
            .toList();
    FCliente = QString::number(FCodigoCliente) + L(" ") + nome.toString();
    FCobrador = conta.isEmpty() || nValor::IsNull(conta.value(0))
                    ? QString()
                    : conta.value(0).toString() + L(" ") + conta.value(1).toString();
    // A missing record or due day is shown as 00, and day 5 as 05.
    const int dia = conta.isEmpty() || nValor::IsNull(conta.value(2)) ? 0 : conta.value(2).toInt();
    FDiasVencimento = QString::number(dia).rightJustified(2, u'0');
}

QString TKalvoDPPreviaCliente::TextoTotal() const
{
    // Rounding happens once, on the sum: three amounts of 0,334 give 1,002 and show 1,00, where
    // rounding each first would give 0,99.
    return A::FormatarValor(FTotalGeral.Round(2));
}

// Turns the header to "+" and deletes its service rows from the grid's dataset; FLinhas and the
// total are left alone.
void TKalvoDPPreviaCliente::FecharGrupo()
{
    TnClientDataSet &ds = nClientDataSet();
    if (!FSepararServicos || ds.IsEmpty() || ds.FieldByName(L("Controle"))->AsString() != L("-"))
        return;
    const int recNo = ds.RecNo();
    const QString origem = ds.FieldByName(L("Origem"))->AsString();
    ds.Edit();
    ds.FieldByName(L("Controle"))->SetAsString(L("+"));
    ds.Post();
    ds.Next();
    // Delete brings the next row under the cursor, so the loop does not call Next(). It stops at
    // the following header, whose Controle is not empty, or at the other origin.
    while (!ds.Eof() && ds.FieldByName(L("Controle"))->AsString().isEmpty() &&
           ds.FieldByName(L("Origem"))->AsString() == origem)
        ds.Delete();
    ds.MergeChangeLog();
    ds.SetRecNo(recNo);
}

void TKalvoDPPreviaCliente::AbrirGrupo()
{
    TnClientDataSet &ds = nClientDataSet();
    if (!FSepararServicos || ds.IsEmpty() || ds.FieldByName(L("Controle"))->AsString() != L("+"))
        return;
    const int recNo = ds.RecNo();
    const QChar origem = ds.FieldByName(L("Origem"))->AsString().at(0);
    ds.Edit();
    ds.FieldByName(L("Controle"))->SetAsString(L("-"));
    ds.Post();
    // The rows go back after their header, in the order of the run.
    int posicao = recNo;
    for (const TnLinha &l : std::as_const(FLinhas)) {
        if (l.origem != origem)
            continue;
        // Each pass steps one row past the last one placed, so the new row goes in right after it.
        // With the header at row 1, three services land in rows 2, 3 and 4 in the order of
        // FLinhas; inserting each directly after the header would reverse them.
        ds.SetRecNo(posicao);
        ds.Next();
        const Decimal taxa = Taxa(l.moeda);
        ds.InsertRecord({QString(), QString(l.origem), l.servico, l.descricao,
                         l.origem == u'F' ? L("Fixo") : L("Variável"), l.escrit, l.qtd.ToVariant(),
                         (l.unit * taxa).ToVariant(), (l.total * taxa).ToVariant(), l.seq, l.data});
        posicao = ds.RecNo();
    }
    ds.MergeChangeLog();
    ds.SetRecNo(recNo);
}

int TKalvoDPPreviaCliente::nDBGridDrawColumnCell(bool selecionada)
{
    if (selecionada)
        return 0xFFFFFF;
    TnClientDataSet &ds = nClientDataSet();
    // Service rows under a group get their own colour to set them apart from the headers; when the
    // groups are joined there are no headers and rows take the default below.
    if (FSepararServicos && !ds.IsEmpty() && ds.FieldByName(L("Controle"))->AsString().isEmpty())
        return 0x808080;
    return 0;
}

void TKalvoDPPreviaCliente::EditarServico()
{
    TnClientDataSet &ds = nClientDataSet();
    if (ds.IsEmpty() || !ds.FieldByName(L("Controle"))->AsString().isEmpty())
        return;
    // These values are taken before the form opens, because the row is rewritten or deleted
    // afterwards and totalAntes is needed to take the old amount out of the total.
    const int recNo = ds.RecNo();
    const bool variavel = ds.FieldByName(L("Origem"))->AsString() == L("V");
    const int escrit = ds.FieldByName(L("CodigoEscrit"))->AsInteger();
    const int servico = ds.FieldByName(L("CodigoServicoEscrit"))->AsInteger();
    const QDate data = ds.FieldByName(L("DataServ"))->AsDate();
    const Decimal totalAntes = ds.FieldByName(L("ValorTotal"))->AsDecimal();

    const QString classe = variavel ? L("TKalvoDMServicoVariavel") : L("TKalvoDMServicoFixo");
    const std::unique_ptr<TnDMClientDataSet> dm = CriarDMNovoAs<TnDMClientDataSet>(classe);
    // The values follow the order of the placeholders in `cond`, so the sequence number of a
    // variable service is appended last. A fixed service is found by its start of validity.
    QVariantList chave{escrit, FCodigoCliente, servico, data};
    QString cond = L("CODIGOESCRIT = ? and CODIGOCLIENTE = ? and CODIGOSERVICOESCRIT = ? and ");
    if (variavel) {
        cond += L("DATASERVVAR = ? and SEQSERVVAR = ?");
        chave << ds.FieldByName(L("SeqServ"))->AsInteger();
    } else {
        cond += L("COMPETINICIALVALID = ?");
    }
    dm->SetFiltroExtra(cond, chave);
    dm->SetInterativo(true);
    dm->nClientDataSetOpen();
    nExibirModal(*dm);

    const QVariant tipo =
        nDMSQLDataSet::PegarValorCampo(L("SERVICOESCRIT"), L("TIPOSERVICO"), L("CODIGOSERVICOESCRIT = ?"), {servico});
    TnClientDataSet *e = dm->nClientDataSet();
    // Rereads the record so that its state after the form closes decides what happens to the row:
    // rewritten or deleted.
    dm->Refresh();
    // The old amount leaves the total in either case; a deleted service ends there and a remaining
    // one is added again below. From 500,00, a service going from 80,00 to 95,00 takes the total
    // to 420,00 and then to 515,00.
    Somar(tipo, totalAntes, -1);
    if (e->IsEmpty()) {
        ds.Delete();
    } else {
        ds.Edit();
        const auto gravar = [&](const char *campo, const Decimal &v) { ds.FieldByName(L(campo))->SetAsDecimal(v); };
        if (variavel) {
            gravar("Qtd", dm->Campo(L("QTDADESERVVAR"))->AsDecimal());
            gravar("ValorUnit", dm->Campo(L("VALORUNITSERVVAR"))->AsDecimal());
            gravar("ValorTotal", dm->Campo(L("VALORTOTALSERVVAR"))->AsDecimal());
        } else {
            // A fixed value is converted again by the rate of its currency, a null currency
            // counting as 0 and so as rate 1. The quantity is not rewritten, since it stays 1.
            const TnField *moeda = dm->Campo(L("CODIGOMOEDA"));
            const Decimal v =
                dm->Campo(L("VALORSERVICOFIXO"))->AsDecimal() * Taxa(moeda->IsNull() ? 0 : moeda->AsInteger());
            gravar("ValorUnit", v);
            gravar("ValorTotal", v);
        }
        ds.Post();
        Somar(tipo, ds.FieldByName(L("ValorTotal"))->AsDecimal(), 1);
    }
    ds.MergeChangeLog();
    // After deleting the last of 8 rows the old position 8 no longer exists, so the cursor goes to
    // row 7.
    if (!ds.IsEmpty())
        ds.SetRecNo(std::min(recNo, ds.RecordCount()));
}

KALVO_REGISTER_CLASS(TKalvoDPPreviaCliente);
