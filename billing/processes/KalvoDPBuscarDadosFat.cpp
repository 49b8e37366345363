// Usage counts into variable services: the client of each count's company and establishment, priced by its special
// price or the list price, net of the quantity to disregard; services generated before for the same period and not
// invoiced are replaced. Every row is written with a safely taken sequence, so two counts that fall on one client
// and service are stored one after the other.
#include "billing/processes/KalvoDPBuscarDadosFat.h"

#include "billing/model/KalvoDMServicoVariavel.h"
#include "billing/processes/KalvoServicoVariavelApoio.h"
#include "framework/core/Dialogs.h"
#include "framework/core/Exceptions.h"
#include "framework/core/FormatoNumero.h"
#include "framework/core/Literal.h"
#include "framework/core/Nutil.h"
#include "framework/data/Connection.h"
#include "framework/data/Nutildb.h"
#include "framework/modules/Action.h"
#include "framework/modules/CodigoDaLista.h"
#include "framework/modules/Relatorios.h"
#include "framework/reports/DocumentoRelatorio.h"

#include <QHash>
#include <QMap>
#include <tuple>

namespace
{
namespace A = KalvoServicoVariavelApoio;
const QString kCalculo = QStringLiteral("TnOrgDPCalculoApontamentoModulo");
// Packs two codes into one 64-bit hash key, the first in the high half and the second in the low
// half. Par(2, 3) gives 2 * 4294967296 + 3 = 8589934595, while Par(3, 2) gives another key, so the
// argument order must match between insert and lookup. The quint32 cast keeps a negative second
// code from spreading its sign bits over the first.
qint64 Par(int a, int b)
{
    return (qint64(a) << 32) | quint32(b);
}
} // namespace

TKalvoDPBuscarDadosFat::TKalvoDPBuscarDadosFat() = default;
TKalvoDPBuscarDadosFat::~TKalvoDPBuscarDadosFat() = default;

void TKalvoDPBuscarDadosFat::GerarPrincAction(TnActionList &list, int host)
{
    A::Acao(list, host, L("TKalvoDPBuscarDadosFat"), L("02 Movimentos\\02 Faturamento"),
            L("Buscar Dados para Faturamento"), 12);
}

void TKalvoDPBuscarDadosFat::DataModuleCreate()
{
    TnDMPowerParam::DataModuleCreate();
    SetMsgTreeExibir(true);
    TnpqPowerParam &p = npqPowerParam();
    p.SetCaption(L("Buscar Dados para Faturamento"));
    p.Add(A::ParamData(L("pDataGeracao"), L("Data Geração"), 0, true));
    p.Add(A::ParamData(L("pDataInicial"), L("Data Inicial"), 1, true));
    p.Add(A::ParamData(L("pDataFinal"), L("Data Final"), 2, true));
    p.Add(A::ParamEscritorio(L("pCodigoEscrit"), 3));
    p.Add({.Alias = L("pCodigoCfgApont"), .Caption = L("Configuração Apontamento"), .Position = 4, .Requerid = true});
    // Company and establishment are not marked as required. Both hold text with codes and ranges,
    // such as 1;3-5, so they are read as strings and handed on unparsed to the calculation.
    p.Add({.Alias = L("pCodigoEmpresa"),
           .Caption = L("Empresa"),
           .Position = 5,
           .Consult = L("TnMobDCEmpresaGrupo"),
           .ConsultFields = L("CODIGOEMPRESA"),
           .ConsultMultSelect = true,
           .Hint = L("Códigos e faixas de empresas (1;3-5)")});
    p.Add({.Alias = L("pCodigoEstab"),
           .Caption = L("Estabelecimento"),
           .Position = 6,
           .Consult = L("TnMobDCEstab"),
           .ConsultFields = L("CODIGOESTAB;CODIGOEMPRESA=pCodigoEmpresa"),
           .ConsultMultSelect = true,
           .Hint = L("Códigos e faixas de estabelecimentos (1;3-5)")});

    // The order of these fields is a contract: Executar fills the rows by position with AppendRow,
    // so a field added or moved here must be matched there.
    TnClientDataSet &sv = cdsServicoVariavel;
    sv.AddField<TnSmallIntField>(L("CodigoEscrit"));
    sv.AddField<TnIntegerField>(L("CodigoCliente"));
    sv.AddField<TnSmallIntField>(L("CodigoServicoEscrit"));
    sv.AddField<TnDateField>(L("DataServVar"));
    sv.AddField<TnSmallIntField>(L("SeqServVar"));
    sv.AddField<TnFMTBCDField>(L("QtdadeServVar"), 2, 14);
    sv.AddField<TnFMTBCDField>(L("ValorUnitServVar"), 2, 14);
    sv.AddField<TnFMTBCDField>(L("ValorTotalServVar"), 2, 14);
    // Holds the period key that Executar builds from two eight-digit dates, 16 characters in all.
    sv.AddField<TnStringField>(L("ChaveOrigem"), 20);
    sv.AddField<TnStringField>(L("RazaoSocialCliente"), 50);
    sv.AddField<TnStringField>(L("DescrServicoEscrit"), 50);
    sv.CreateDataSet();
    // Counts without a client are kept by company and establishment, since there is no client code
    // to store. These rows too are appended by position.
    TnClientDataSet &ng = cdsServVarNaoGerado;
    ng.AddField<TnSmallIntField>(L("CodigoEscrit"));
    ng.AddField<TnIntegerField>(L("CodigoEmpresa"));
    ng.AddField<TnIntegerField>(L("CodigoEstab"));
    ng.AddField<TnSmallIntField>(L("CodigoServicoEscrit"));
    ng.AddField<TnFMTBCDField>(L("QtdadeServVar"), 2, 14);
    ng.AddField<TnFMTBCDField>(L("ValorUnitServVar"), 2, 14);
    ng.AddField<TnFMTBCDField>(L("ValorTotalServVar"), 2, 14);
    ng.AddField<TnStringField>(L("DescrServicoEscrit"), 50);
    ng.CreateDataSet();
}

// Copies the parameters into members once the base class has validated them. Executar and the
// conference report read the members, so a report printed later still describes the run that
// filled the datasets, even if the parameters were edited in between.
void TKalvoDPBuscarDadosFat::ValidarDado()
{
    TnDMPowerParam::ValidarDado();
    for (const char *codigo : {"pCodigoEmpresa", "pCodigoEstab"})
        nCodigoDaLista::Checar(npqPowerParam(), L(codigo));
    FDataGeracao = Param(L("pDataGeracao")).GetAsDate();
    FDataInicial = Param(L("pDataInicial")).GetAsDate();
    FDataFinal = Param(L("pDataFinal")).GetAsDate();
    FCodigoEscrit = Param(L("pCodigoEscrit")).GetAsIntegerDef(0);
    FCodigoCfgApont = Param(L("pCodigoCfgApont")).GetAsIntegerDef(0);
    FCodigoEmpresa = Param(L("pCodigoEmpresa")).GetAsString().trimmed();
    FCodigoEstab = Param(L("pCodigoEstab")).GetAsString().trimmed();
    // Executar appends to both datasets without clearing them, so a second run would repeat the
    // rows of the first if they were not emptied here.
    cdsServicoVariavel.EmptyDataSet();
    cdsServVarNaoGerado.EmptyDataSet();
}

// Works in three stages: runs the usage calculation and sums its rows, turns each sum into a
// priced row in memory while deleting what it replaces, then inserts the rows into the database.
// The lookup tables are loaded whole beforehand, so the pricing loop reads from hashes instead of
// querying per count.
void TKalvoDPBuscarDadosFat::Executar()
{
    TnDMPowerParam::Executar();
    ConfigurarProgressoTotal(0, 1, L("Calculando apontamentos..."));
    // The calculation is created by class name, so this unit needs no header of the other module.
    // The cast also gives null when the object is of another type, and the run then stops before
    // anything is deleted.
    std::unique_ptr<TnComponent> calculo = CriarDMNovo(kCalculo);
    auto *grade = dynamic_cast<TnDMPowerParamGrid *>(calculo.get());
    if (!grade)
        throw EnException(L("A apuração de apontamentos dos módulos (%1) não está instalada: nenhum serviço "
                            "variável foi gerado.")
                              .arg(kCalculo));
    grade->Configurar();
    // An alias the calculation does not have is skipped without an error, so a renamed parameter
    // over there would show up as a different result and not as a failure here.
    const auto definir = [&](const char *alias, const QString &valor) {
        if (TnpqParamItem *i = grade->npqPowerParam().ParamUnCheck(L(alias)))
            i->SetAsString(valor);
    };
    definir("pDataIni", FDataInicial.toString(Qt::ISODate));
    definir("pDataFim", FDataFinal.toString(Qt::ISODate));
    definir("pQuebra", L("1"));
    definir("pCodigoCfgApont", QString::number(FCodigoCfgApont));
    definir("pInclusionEmpresa", FCodigoEmpresa);
    definir("pInclusionEstab", FCodigoEstab);
    definir("pCarregarServicoEscrit", L("1"));
    grade->ExecutarExterno();

    // One count per company, establishment and service.
    using TnChave = std::tuple<int, int, int>;
    // The map is sorted by company, establishment and service, which fixes the order in which the
    // rows are generated. A key seen for the first time starts at zero.
    QMap<TnChave, qint64> contagens;
    TnClientDataSet &apont = grade->nClientDataSet();
    for (apont.First(); !apont.Eof(); apont.Next()) {
        auto f = [&](const char *n) { return apont.FieldByName(L(n))->AsInteger(); };
        // Typed, imported and automatic quantities count alike: a row with 5, 3 and 2 adds 10, and
        // another row with the same key adds to that. The cast on the first term makes the whole
        // sum 64-bit.
        contagens[{f("CodigoEmpresa"), f("CodigoEstab"), f("CodigoServicoEscrit")}] +=
            qint64(f("QtdadeDigit")) + f("QtdadeImport") + f("QtdadeAutom");
    }
    // apont refers to a dataset inside this module and must not be used after this line. What is
    // needed from it is already in contagens.
    calculo.reset();

    // The lookups.
    struct TnCliente {
        int codigo;
        QString nome;
    };
    QHash<qint64, TnCliente> porEstab; // (company, establishment)
    // The fallback for a count whose establishment has no client of its own: the company's first
    // client in the order of the query below.
    QHash<int, TnCliente> primeiroDaEmpresa;
    {
        const Nutildb::TnSQLResult c = Nutildb::AbrirSQL(
            L("select P.CODIGOPESSOAFIN, P.CODIGOEMPRESA, P.CODIGOESTAB, P.NOME from PESSOAFINANCEIRO P "
              "join PESSOAFINCLIENTE C on C.CODIGOPESSOAFIN = P.CODIGOPESSOAFIN where P.CODIGOEMPRESA is not null "
              "order by P.CODIGOEMPRESA, P.CODIGOESTAB, P.CODIGOPESSOAFIN"));
        // The order of the query decides ties. In porEstab a later row overwrites an earlier one,
        // so of two clients on the same establishment the one with the higher code stays. In
        // primeiroDaEmpresa the first row stays.
        for (c->First(); !c->Eof(); c->Next()) {
            const TnCliente cli{c->FieldByName(L("CODIGOPESSOAFIN"))->AsInteger(),
                                c->FieldByName(L("NOME"))->AsString()};
            const int empresa = c->FieldByName(L("CODIGOEMPRESA"))->AsInteger();
            // A client without an establishment can be reached through the company fallback alone.
            if (!c->FieldByName(L("CODIGOESTAB"))->IsNull())
                porEstab.insert(Par(empresa, c->FieldByName(L("CODIGOESTAB"))->AsInteger()), cli);
            if (!primeiroDaEmpresa.contains(empresa))
                primeiroDaEmpresa.insert(empresa, cli);
        }
    }
    // Loads a table into a hash keyed by its first two columns, here client and service, with the
    // named column as the value. The select must therefore begin with those two columns in that
    // order. For a repeated pair the last row read wins.
    const auto tabelaValores = [](const char *sql, const char *valor) {
        QHash<qint64, Decimal> r;
        const Nutildb::TnSQLResult ds = Nutildb::AbrirSQL(L(sql));
        for (ds->First(); !ds->Eof(); ds->Next())
            r.insert(Par(ds->Fields(0)->AsInteger(), ds->Fields(1)->AsInteger()),
                     ds->FieldByName(L(valor))->AsDecimal());
        return r;
    };
    const QHash<qint64, Decimal> diferenciados =
        tabelaValores("select CODIGOCLIENTE, CODIGOSERVICOESCRIT, VALORSERVICODIFEREN from SERVICODIFERENCIADO",
                      "VALORSERVICODIFEREN");
    const QHash<qint64, Decimal> desconsiderar =
        tabelaValores("select CODIGOCLIENTE, CODIGOSERVICOESCRIT, QUANTIDADEDESCONSIDERAR from CLISERVDESCONS",
                      "QUANTIDADEDESCONSIDERAR");
    // The value is a constant, selected just to fit the helper. What counts later is whether the
    // pair of client and service is present.
    const QHash<qint64, Decimal> bloqueados = tabelaValores(
        "select CODIGOCLIENTE, CODIGOSERVICOESCRIT, 0 as BLOQUEADO from CLIENTESERVICOESCRIT", "BLOQUEADO");
    struct TnServico {
        Decimal preco;
        QString descricao;
    };
    QHash<int, TnServico> servicos;
    {
        const Nutildb::TnSQLResult s = Nutildb::AbrirSQL(
            L("select CODIGOSERVICOESCRIT, VALORSERVICOESCRIT, DESCRSERVICOESCRIT from SERVICOESCRIT"));
        for (s->First(); !s->Eof(); s->Next())
            servicos.insert(s->Fields(0)->AsInteger(),
                            {s->Fields(1)->AsDecimal(), s->FieldByName(L("DESCRSERVICOESCRIT"))->AsString()});
    }

    // Identifies the period in CHAVEORIGEM. The delete below finds the rows of an earlier run by
    // this text, so changing its format would leave rows stored under the old format in place.
    const QString chave = FDataInicial.toString(L("ddMMyyyy")) + FDataFinal.toString(L("ddMMyyyy"));
    ConfigurarProgressoTotal(0, int(contagens.size()), L("Gerando serviços variáveis..."));
    for (auto it = contagens.constBegin(); it != contagens.constEnd(); ++it) {
        // Stands before the skips below, so counts that generate nothing still move the bar to its
        // end.
        IncProgressoTotal();
        const auto [empresa, estab, servico] = it.key();
        // A count without a service is dropped and does not appear among the counts without a
        // client either.
        if (servico == 0)
            continue;
        const Decimal contado(static_cast<long long>(it.value()));
        // A service code that is not in the table gives a default price and an empty description
        // instead of stopping the run.
        const TnServico sv = servicos.value(servico);
        const auto cli = porEstab.constFind(Par(empresa, estab));
        const auto primeiro = primeiroDaEmpresa.constFind(empresa);
        // Neither the establishment nor its company has a client. The full count goes to the
        // second list at the list price, because special prices and quantities to disregard are
        // kept per client: 10 counts at 2.50 are listed as 25.00.
        if (cli == porEstab.constEnd() && primeiro == primeiroDaEmpresa.constEnd()) {
            cdsServVarNaoGerado.AppendRow({FCodigoEscrit, empresa, estab, servico, contado.ToVariant(),
                                           sv.preco.ToVariant(), (sv.preco * contado).ToVariant(), sv.descricao});
            continue;
        }
        // The client of the exact establishment takes precedence over the company's first client.
        const TnCliente cliente = cli != porEstab.constEnd() ? *cli : *primeiro;
        if (bloqueados.contains(Par(cliente.codigo, servico)))
            continue;
        // A pair without an entry subtracts nothing. With 120 counted and 20 to disregard, 100 are
        // billed; with 20 counted, the result is zero and the check below drops the count.
        const Decimal quantidade = contado - desconsiderar.value(Par(cliente.codigo, servico));
        if (!(quantidade.Sign() > 0))
            continue;
        // Looked up with constFind and not value(), so that a special price of zero is used as
        // such and is not mistaken for a missing one.
        const auto dif = diferenciados.constFind(Par(cliente.codigo, servico));
        const Decimal unit = dif != diferenciados.constEnd() ? *dif : sv.preco;
        // Removes the rows of an earlier run with the same period and generation date, sparing
        // those that already have an invoice series. The deletes must all come before the inserts
        // further down: were both done in this loop, a second count for the same client and
        // service would delete the row just stored for the first.
        Nutildb::ExecutarSQLDireto(
            L("delete from SERVICOVARIAVEL where CODIGOESCRIT = ? and CODIGOCLIENTE = ? and "
              "CODIGOSERVICOESCRIT = ? and CHAVEORIGEM = ? and DATASERVVAR = ? and SERIENS is null"),
            {FCodigoEscrit, cliente.codigo, servico, chave, FDataGeracao});
        // The sequence stays null until the insert returns it. The total is rounded after the
        // multiplication: 3 at 1.237 make 3.711, stored as 3.71. The texts are cut to the size of
        // their fields.
        cdsServicoVariavel.AppendRow(
            {FCodigoEscrit, cliente.codigo, servico, FDataGeracao, QVariant(), quantidade.ToVariant(), unit.ToVariant(),
             Nutil::RoundValor(unit * quantidade, 2).ToVariant(), chave, cliente.nome.left(50), sv.descricao.left(50)});
    }

    // The second pass writes the rows to the database in the order they were appended and notes in
    // each one the sequence it received.
    for (cdsServicoVariavel.First(); !cdsServicoVariavel.Eof(); cdsServicoVariavel.Next()) {
        auto f = [&](const char *n) { return cdsServicoVariavel.FieldByName(L(n)); };
        const int seq =
            KalvoInserirServicoVariavel({.CodigoEscrit = FCodigoEscrit,
                                         .CodigoCliente = f("CodigoCliente")->AsInteger(),
                                         .CodigoServicoEscrit = f("CodigoServicoEscrit")->AsInteger(),
                                         .DataServVar = FDataGeracao,
                                         .Colunas = {{L("QTDADESERVVAR"), f("QtdadeServVar")->Value()},
                                                     {L("VALORUNITSERVVAR"), f("ValorUnitServVar")->Value()},
                                                     {L("VALORTOTALSERVVAR"), f("ValorTotalServVar")->Value()},
                                                     {L("SITANTECIPACAO"), 1},
                                                     {L("ORIGEMDADO"), 1},
                                                     {L("CHAVEORIGEM"), chave}}});
        cdsServicoVariavel.Edit();
        f("SeqServVar")->SetAsInteger(seq);
        cdsServicoVariavel.Post();
    }
    // The rows were stored by the direct inserts above, so the dataset should not keep them as
    // pending changes.
    cdsServicoVariavel.MergeChangeLog();
    AtualizarDM(L("TKalvoDMServicoVariavel"));
    MsgTree(tmSucesso, L("Processo concluído."));
}

void TKalvoDPBuscarDadosFat::DepoisExecutareFecharTransacao()
{
    TnDMPowerParam::DepoisExecutareFecharTransacao();
    // Only a person at a window can look at the report.
    if (!nDialogService().Interactive())
        return;
    const int escolha =
        Ndialogs::nMessageDlg(L("Deseja visualizar o relatório de conferência?"), mtConfirmation,
                              {L("Sim (Ordem: Código Cliente)"), L("Sim (Ordem: Nome Cliente)"), L("Não")});
    // The answer is the index of the button, so 0 and 1 become orders 1 and 2. Any other answer
    // prints nothing.
    if (escolha == 0 || escolha == 1)
        ImprimirConferencia(escolha + 1);
}

// Sorts and prints a copy, so the index and the cursor of cdsServicoVariavel stay as the run left
// them and the report can be asked for again in the other order.
void TKalvoDPBuscarDadosFat::ImprimirConferencia(int ordem)
{
    TnClientDataSet copia;
    copia.CopyStructure(cdsServicoVariavel);
    copia.CreateDataSet();
    for (int r = 0; r < cdsServicoVariavel.RecordCount(); ++r) {
        QVariantList linha;
        // The values are copied by position, which works because the copy has the same structure.
        for (int c = 0; c < cdsServicoVariavel.FieldCount(); ++c)
            linha << cdsServicoVariavel.ValueAt(r, c);
        copia.AppendRow(linha);
    }
    // Any order other than 2 sorts by client code. In name order the client code comes second, so
    // two clients with the same name are not mixed.
    copia.SetIndexFieldNames(ordem == 2 ? L("RazaoSocialCliente;CodigoCliente;CodigoServicoEscrit")
                                        : L("CodigoCliente;CodigoServicoEscrit"));
    // The counts without a client travel as a parameter, a list of maps keyed by field name, since
    // the report takes a single dataset.
    QVariantList naoGerados;
    for (int r = 0; r < cdsServVarNaoGerado.RecordCount(); ++r) {
        QVariantMap m;
        for (int c = 0; c < cdsServVarNaoGerado.FieldCount(); ++c)
            m.insert(cdsServVarNaoGerado.Fields(c)->FieldName(), cdsServVarNaoGerado.ValueAt(r, c));
        naoGerados << m;
    }
    const QString f = L("dd/MM/yyyy");
    nImprimirRelatorio(L("KalvoRRServVarGerado"),
                       {{L("pDataGeracao"), FDataGeracao.toString(f)},
                        {L("pDataInicial"), FDataInicial.toString(f)},
                        {L("pDataFinal"), FDataFinal.toString(f)},
                        {L("pCodigoEscrit"), FCodigoEscrit},
                        {L("pNaoGerados"), naoGerados}},
                       &copia, ClassName());
    const TnDocumentoRelatorio doc = MontarConferencia(copia);
    // Kept for Conferencia(), which returns this text until the next print replaces it.
    FConferencia = doc.Html();
    TnRelatorios::Instance().Mostrar(doc, {{L("pCodigoEscrit"), FCodigoEscrit}}, ClassName());
}

// The conference: what was generated per client and service, with its total, then the counts that match no client.
TnDocumentoRelatorio TKalvoDPBuscarDadosFat::MontarConferencia(TnClientDataSet &gerados) const
{
    const auto T = [](const QString &t) { return TnDocumentoRelatorio::Texto(t); };
    // A null value gives an empty cell and not a zero.
    const auto num = [](const QVariant &v, int casas) {
        return nValor::IsNull(v) ? QString() : nFormatarNumero(nValor::AsDecimal(v, QString()), casas);
    };
    const QString f = L("dd/MM/yyyy");
    QString html = L("<h3>Conferência dos Serviços Variáveis Gerados</h3><p>Escritório: %1 &nbsp; Período: %2 a %3 "
                     "&nbsp; Geração: %4</p>")
                       .arg(FCodigoEscrit)
                       .arg(FDataInicial.toString(f), FDataFinal.toString(f), FDataGeracao.toString(f));
    const QString th = L("<th style='white-space: nowrap'>%1</th>");
    const QString tabela = L("<table width='100%' border='1' cellspacing='0' cellpadding='3'>");
    html += L("<p><b>Serviços gerados</b></p>") + tabela + L("<tr>");
    for (const char *c : {"Cliente", "Razão Social", "Serviço", "Descrição", "Qtde", "Valor Unitário", "Valor Total"})
        html += th.arg(L(c));
    html += L("</tr>");
    Decimal total;
    // Follows the index set by the caller, so the lines come out in the chosen order. The loop
    // starts with First(), so it does not matter where the cursor was left.
    for (gerados.First(); !gerados.Eof(); gerados.Next()) {
        const auto v = [&](const char *c) { return gerados.FieldByName(L(c))->Value(); };
        // Adds the line totals, already rounded, so the sum agrees with the column as printed.
        if (!nValor::IsNull(v("ValorTotalServVar")))
            total += nValor::AsDecimal(v("ValorTotalServVar"), QString());
        // The texts are passed in one arg call, which replaces the markers in a single pass. With
        // chained calls, a client name containing something like %3 would be taken for a marker.
        html += L("<tr><td align='right'>%1</td><td>%2</td><td align='right'>%3</td><td>%4</td><td align='right'>%5"
                  "</td><td align='right'>%6</td><td align='right'>%7</td></tr>")
                    .arg(nValor::AsString(v("CodigoCliente")), T(nValor::AsString(v("RazaoSocialCliente"))),
                         nValor::AsString(v("CodigoServicoEscrit")), T(nValor::AsString(v("DescrServicoEscrit"))),
                         num(v("QtdadeServVar"), 2), num(v("ValorUnitServVar"), 2), num(v("ValorTotalServVar"), 2));
    }
    html += L("<tr><td colspan='6' align='right'><b>Total</b></td><td align='right'><b>%1</b></td></tr></table>")
                .arg(nFormatarNumero(total, 2));
    html += L("<p><b>Apontamentos sem cliente</b></p>") + tabela + L("<tr>");
    for (const char *c : {"Empresa", "Estabelecimento", "Serviço", "Descrição", "Qtde", "Valor Total"})
        html += th.arg(L(c));
    html += L("</tr>");
    // Reads by row index because the method is const and may not move the cursor of this member. A
    // field that is not found gives an empty value.
    for (int r = 0; r < cdsServVarNaoGerado.RecordCount(); ++r) {
        const auto v = [&](const char *c) {
            const TnField *campo = cdsServVarNaoGerado.FindField(L(c));
            return campo ? cdsServVarNaoGerado.ValueAt(r, campo->Index()) : QVariant();
        };
        html += L("<tr><td align='right'>%1</td><td align='right'>%2</td><td align='right'>%3</td><td>%4</td>"
                  "<td align='right'>%5</td><td align='right'>%6</td></tr>")
                    .arg(nValor::AsString(v("CodigoEmpresa")), nValor::AsString(v("CodigoEstab")),
                         nValor::AsString(v("CodigoServicoEscrit")), T(nValor::AsString(v("DescrServicoEscrit"))),
                         num(v("QtdadeServVar"), 2), num(v("ValorTotalServVar"), 2));
    }
    html += L("</table>");
    return TnDocumentoRelatorio(L("Conferência dos Serviços Variáveis Gerados"), html);
}

KALVO_REGISTER_CLASS(TKalvoDPBuscarDadosFat);
